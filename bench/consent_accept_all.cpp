// Accept-all on the consent screen, over the real consent file and key-value store: every
// switch of the purposes and partners lists stored (each store an atomic rewrite of the
// whole record: temp file, fsync, rename), then the completion's save and the IAB keys.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "consent/manager/CMP.h"
#include "consent/screens/GDPRView.h"
#include "content/ConsentViews.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

std::string BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vellmark-bench-consent-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    return made != nullptr ? made : pattern;
}

void BM_ConsentAcceptAll(benchmark::State& state) {
    const std::string folder = BenchFolder();
    engine::Application::SetPersistentDataPath(folder);
    engine::PlayerPrefs::ReopenIn(folder);
    engine::LogCapture quiet;  // the console stays out of the figure
    {
        engine::World world;
        vellmark::content::RegisterConsentViews();
        Pellaro::CMP::CMP::ResetStatics();
        auto* view = engine::Instantiate<Pellaro::CMP::GDPRView>(engine::Templates::Find(vellmark::content::kGdprViewTemplate));
        world.StepFrames(1);
        for (auto _ : state) {
            state.PauseTiming();
            Pellaro::CMP::CMP::TCData = Pellaro::CMP::TCData{};
            state.ResumeTiming();
            view->EnableAllVendorsAndPurposes();
            Pellaro::CMP::CMP::CMP_Completed();
        }
        state.counters["switches"] = static_cast<double>(view->purposesToogles.size() + view->partnersToogles.size());
    }
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ConsentAcceptAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
