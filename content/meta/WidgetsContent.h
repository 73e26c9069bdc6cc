#pragma once
// The small widgets as authored, and a scene that shows each of them on one 1080 x 1920
// canvas: the coin burst flying to a counter at the top, a three-page swiper with its
// scroll bar, a rewarded-video button with its indicator, and the tutorial hand.
namespace vellmark::content {

inline constexpr const char* kWidgetsSceneName = "MetaWidgets";
inline constexpr int kWidgetsSceneIndex = 23;

inline constexpr const char* kParticleImageTemplate = "ParticleImage";
inline constexpr const char* kPageSwiperTemplate = "PageSwiper";
inline constexpr const char* kRVButtonTemplate = "RVButton";
inline constexpr const char* kHandSwerveTemplate = "HandSwerve";

// Registers the templates (again is harmless).
void RegisterWidgetTemplates();
void RegisterWidgetsScene();

}  // namespace vellmark::content
