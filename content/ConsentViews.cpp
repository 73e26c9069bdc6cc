/*
 * Builds the privacy consent screens entirely in code and registers them as UI templates.
 * RegisterConsentViews first registers three small parts (a switch, an unfolded text, a partner
 * note) because the consent view's builder needs their handles to pass on to its unfolding rows.
 * BuildGdprView then puts the view component on the root and calls one function per group of
 * pages; each stores the buttons it makes in the view and appends its page to view.pages. All
 * pages cover the full screen, so only the first is left active. The privacy settings screen is a
 * separate template with two hidden help boxes.
 */
#include "content/ConsentViews.h"

#include <string>
#include <utility>

#include "consent/screens/GDPRView.h"
#include "consent/screens/LearnMorePageController.h"
#include "consent/screens/LinkHandlerForTMPText.h"
#include "consent/screens/PrivacySettingsView.h"
#include "consent/toggles/PartnersInfoController.h"
#include "consent/toggles/TextExpander.h"
#include "consent/toggles/ToogleController.h"
#include "content/UiBlocks.h"
#include "engine/core/Template.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace vellmark::content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;


// Positions on a page are measured from its centre with y pointing up, so x runs from -540 to 540
// and y from -960 to 960.
constexpr Vector2 kScreen{1080, 1920};
const Color kPageColor(0.97f, 0.97f, 0.98f, 1);
const Color kTextColor(0.1f, 0.1f, 0.12f, 1);
constexpr int kTitleSize = 64;
constexpr int kBodySize = 40;
constexpr int kRowSize = 34;

// The publisher's pages and each partner's privacy policy, by the names the links carry.
constexpr const char* kTermsLink = "https://www.pellaro.example/terms";
constexpr const char* kPrivacyPolicyLink = "https://www.pellaro.example/privacy";
// The first string is the key that kPartners repeats in its policy column. The spelling has to
// agree to the letter, so change both tables together.
const std::pair<const char*, const char*> kVendorPolicyLinks[] = {
    {"Adjust", "https://www.adjust.com/terms/privacy-policy/"},
    {"Firebase", "https://firebase.google.com/support/privacy"},
    {"GameAnalytics", "https://gameanalytics.com/privacy/"},
    {"AppLovin", "https://www.applovin.com/privacy/"},
    {"Google", "https://policies.google.com/privacy"},
    {"Meta", "https://www.facebook.com/privacy/policy/"},
    {"Mintegral", "https://www.mintegral.com/en/privacy"},
    {"Amazon", "https://www.amazon.com/privacy"},
    {"Unity", "https://unity.com/legal/privacy-policy"},
    {"IronSource", "https://developers.is.com/ironsource-mobile/air/ironsource-mobile-privacy-policy/"},
    {"Digital Turbine", "https://www.digitalturbine.com/privacy-policy/"},
    {"Liftoff", "https://liftoff.io/privacy-policy/"},
    {"BidMachine", "https://bidmachine.io/privacy-policy/"},
    {"Chartboost", "https://answers.chartboost.com/en-us/articles/200780269"},
    {"Pangle", "https://www.pangleglobal.com/privacy"},
    {"Inmobi", "https://www.inmobi.com/privacy-policy/"},
    {"Smaato", "https://www.smaato.com/privacy/"},
    {"AdColony", "https://www.adcolony.com/privacy-policy/"},
    {"Verve", "https://verve.com/privacy-policy/"},
};

// The partners page, in order: the switch's kind, the name shown and the name its policy
// link carries (none for partners without one).
struct PartnerRow {
    // Passed both to the partner's switch and to the row's expander.
    ToogleType type;
    // Kept apart from the policy name because the two can differ: one partner is shown with a
    // capital letter that its key lacks.
    const char* shown;
    // Null means that the row shows the bare name with no link. Two partners have none.
    const char* policy;
};
// The order here is the order on the page and in view.partnersToogles. With the row for all
// partners on top there are 22 rows of 68, which is 1496 and just fits the 1520 of the list while
// everything is folded.
constexpr PartnerRow kPartners[] = {
    {ToogleType::Adjust, "Adjust", "Adjust"},
    {ToogleType::Firebase, "Firebase", "Firebase"},
    {ToogleType::GameAnalytics, "GameAnalytics", "GameAnalytics"},
    {ToogleType::Applovin, "AppLovin", "AppLovin"},
    {ToogleType::Google, "Google", "Google"},
    {ToogleType::Meta, "Meta", "Meta"},
    {ToogleType::Mintegral, "Mintegral", "Mintegral"},
    {ToogleType::Amazon, "Amazon", "Amazon"},
    {ToogleType::Unity, "Unity", "Unity"},
    {ToogleType::Ironsource, "IronSource", "IronSource"},
    {ToogleType::DigitalTurbine, "Digital Turbine", "Digital Turbine"},
    {ToogleType::Liftoff, "Liftoff", "Liftoff"},
    {ToogleType::Bidmachine, "BidMachine", "BidMachine"},
    {ToogleType::Chartboost, "Chartboost", "Chartboost"},
    {ToogleType::Pangle, "Pangle", "Pangle"},
    {ToogleType::Inmobi, "InMobi", "Inmobi"},
    {ToogleType::Smaato, "Smaato", "Smaato"},
    {ToogleType::StartIO, "Start.io", nullptr},
    {ToogleType::Tappex, "Tappx", nullptr},
    {ToogleType::Adcolony, "AdColony", "AdColony"},
    {ToogleType::Verve, "Verve", "Verve"},
};

// The purposes page, in order: the row's title, its learn-more id, the longer text and the
// kind of the publisher's legitimate-interest switch that unfolding makes (none for
// storing on a device, which has no such interest).
struct PurposeRow {
    const char* title;
    // Serves twice: as the id inside the row's link and as the name of the row object, so it has
    // to be unique in the table.
    const char* learnMore;
    const char* detail;
    // Filled in for every row, but it has no switch to apply to where makesSwitch is false.
    ToogleType interest;
    bool makesSwitch;
};
// Ten rows of 108, the two fixed rows above them and the closing text of 200 add up to 1496, so
// the folded list stays within its 1520. A longer table makes the page scroll from the start.
constexpr PurposeRow kPurposes[] = {
    {"Store and/or access information on a device", "LM_StoreAccess",
     "Cookies, device identifiers or similar data may be stored on or read from your device.",
     ToogleType::StoreAndAccessInformation, false},
    {"Use limited data to select advertising", "LM_UseLimitedData",
     "Ads may be chosen from limited data such as the app you use, your rough location and your device type.",
     ToogleType::UseLimitedDataToSelectAds, true},
    {"Create profiles for personalised advertising", "LM_CreateProfiles",
     "What you do here may be combined into a profile of your interests to choose ads for you.",
     ToogleType::CreateProfilesForPersonalizedAds, true},
    {"Use profiles to select personalised advertising", "LM_UseProfiles",
     "Ads may be chosen from a profile of your interests.", ToogleType::UseProfilesToSelectPersonalizedAds, true},
    {"Create profiles to personalise content", "LM_CreateProfilesContent",
     "What you do here may be combined into a profile to personalise what you see.",
     ToogleType::CreateProfilesToPersonalizeContent, true},
    {"Use profiles to select personalised content", "LM_UseProfilesContent",
     "What you see may be chosen from a profile of your interests.",
     ToogleType::UseProfilesToSelectPersonalizedContent, true},
    {"Measure advertising performance", "LM_MeasureAdvertising",
     "How ads perform, and whether you saw or tapped them, may be measured.", ToogleType::MeasureAdvertisingPerfomance,
     true},
    {"Measure content performance", "LM_MeasureContent", "How the content you see performs may be measured.",
     ToogleType::MeasureContentPerfomance, true},
    {"Understand audiences through statistics", "LM_UnderstandAudiences",
     "Statistics may be drawn from the use of ads and content by many people.",
     ToogleType::UnderstandAudiencesThroughStatistics, true},
    {"Develop and improve services", "LM_DevelopAndImproveServices",
     "Information about your use may help to fix and improve our services.", ToogleType::DevelopAndImproveServices, true},
};

// The coloured image covers the whole screen, so a page or help box hides what lies behind it.
RectTransform& FullScreen(GameObject& parent, std::string_view name, Color color) {
    RectTransform& rt = UiRect(parent, name, {0, 0}, kScreen);
    rt.gameObject().AddComponent<engine::Image>().SetColor(color);
    return rt;
}

// A text whose links raise the shared link event.
engine::Text& LinkText(GameObject& parent, std::string_view name, std::string_view text, Vector2 position, Vector2 size,
                       int fontSize) {
    engine::Text& t = UiLabel(parent, name, text, position, size, fontSize, engine::TextAnchor::UpperLeft);
    t.SetColor(kTextColor);
    // The handler sits on the same object as the text and is told which text to search for links.
    t.gameObject().AddComponent<Pellaro::LinkHandlerForTMPText>()._tpmTextBox = &t;
    return t;
}

// The title covers y from 750 to 890, which ends just above the lists at 740. Moving or enlarging
// it means moving kListTop as well.
engine::Text& Title(GameObject& page, std::string_view text) {
    engine::Text& t = UiLabel(page, "Title", text, {0, 820}, {960, 140}, kTitleSize);
    t.SetColor(kTextColor);
    return t;
}

// A switch: a background coloured by state and a knob that slides between -94 and 94.
Pellaro::CMP::ToogleController& FillToggle(GameObject& go, ToogleType type, std::string_view vendor, bool legitimate) {
    // Works on an object that already exists, so the rows and the registered switch template get
    // identical switches. The knob starts at kOffX and the background gets the disabled colour,
    // which together show the off state.
    auto& bg = go.AddComponent<engine::Image>();
    RectTransform& knob = UiRect(go, "Knob", {Pellaro::CMP::ToogleController::kOffX, 0}, {90, 90});
    knob.gameObject().AddComponent<engine::Image>().SetColor(Color::white());
    auto& toggle = go.AddComponent<Pellaro::CMP::ToogleController>();
    toggle.toogleBG = &bg;
    toggle.toogleToMove = &knob;
    toggle.toogleType = type;
    toggle.vendorName = std::string(vendor);
    toggle.isLegitimateInterest = legitimate;
    // Has to follow AddComponent, as the colour is a field of the controller.
    bg.SetColor(toggle.disabledColor);
    return toggle;
}

// In row coordinates the switch spans 260 to 540. The labels beside it end at 250, so the two do
// not overlap.
Pellaro::CMP::ToogleController& ToggleAt(GameObject& row, ToogleType type, std::string_view vendor, bool legitimate) {
    RectTransform& rt = UiRect(row, "Toogle", {400, 0}, {280, 100});
    return FillToggle(rt.gameObject(), type, vendor, legitimate);
}

// For a page without a list: the caller chooses y. Rows inside a list come from AddRow, where the
// column decides the position.
GameObject& Row(GameObject& page, std::string_view name, float y, float height) {
    return UiRect(page, name, {0, y}, {1000, height}).gameObject();
}

// The lists of the purposes and partners pages fill the page between its title and its
// buttons. Their rows stack from the top, each as tall as what it shows, so a row's
// unfolded text pushes the rows below it down; when they are taller than the room, the
// list scrolls with a drag (a bar at the page's right edge shows where).
constexpr float kListTop = 740;
// The bottom buttons are centred at -860 and 130 high, so their top edge is at -795 and 15 units
// stay free below the list.
constexpr float kListBottom = -780;
constexpr float kRowWidth = 1000;
constexpr float kScrollbarWidth = 14;
// Room at the list's right for the bar: the rows' switches end short of it.
constexpr float kListRightMargin = 40;
const Color kScrollbarColor(0.88f, 0.88f, 0.9f, 1);
const Color kScrollHandleColor(0.62f, 0.62f, 0.66f, 1);

// The list's content, the parent of its rows.
GameObject& RowList(GameObject& page) {
    // With the values above the height is 740 + 780 = 1520 and the centre is (740 - 780) / 2 =
    // -20.
    const float height = kListTop - kListBottom;
    const float centre = (kListTop + kListBottom) / 2;
    GameObject& list = UiRect(page, "List", {0, centre}, {kScreen.x, height}).gameObject();
    Picture(list, Color(0, 0, 0, 0), true);  // a drag between the rows scrolls too
    // Clips rows that scroll past the edges; without it they would be drawn over the title and the
    // buttons.
    list.AddComponent<engine::RectMask2D>();
    auto& scroll = list.AddComponent<engine::ScrollRect>();
    // Anchored along the top edge with the pivot at the top, so the content grows downward as rows
    // are added or unfolded and its first row stays in place.
    RectTransform& content = UiRect(list, "Content", Box{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
    auto& column = content.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    column.childAlignment = engine::TextAnchor::UpperCenter;
    // Lets the column take each row's height from what the row holds. With fixed heights an
    // unfolded text would overlap the next row.
    column.childControlHeight = true;
    // The margin shifts the centred rows 20 to the left, so a switch ends at x = 520 while the bar
    // begins at 524. Narrowing it would put the switches under the bar.
    column.padding.right = kListRightMargin;
    // Keeps the content as tall as all of its rows together, which tells the scroll view how far
    // it can move.
    content.gameObject().AddComponent<engine::ContentSizeFitter>().verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = &content;

    // 540 - 7 - 2 = 531: the bar is 14 wide and ends 2 units before the right edge of the screen.
    const float barX = kScreen.x / 2 - kScrollbarWidth / 2 - 2;
    RectTransform& bar = UiRect(page, "Scrollbar", {barX, centre}, {kScrollbarWidth, height});
    Picture(bar.gameObject(), kScrollbarColor, true);
    auto& scrollbar = bar.gameObject().AddComponent<engine::Scrollbar>();
    scrollbar.SetDirection(engine::Scrollbar::Direction::BottomToTop);
    RectTransform& handle = UiRect(bar.gameObject(), "Handle", kFill);
    Picture(handle.gameObject(), kScrollHandleColor);
    scrollbar.SetHandleRect(&handle);
    scroll.SetVerticalScrollbar(&scrollbar);
    // Returns the content and not the outer list: rows attached to the list itself would be
    // neither stacked nor scrolled.
    return content.gameObject();
}

// A row of the list that unfolds: its header line (the description, the fold button and
// any switch) on top, and what unfolding makes below it, one under the other.
struct UnfoldingRow {
    // The expander goes on this object, whose column places later children under the header.
    GameObject& row;
    // Holds the parts placed by hand. They are kept out of the row itself because its column would
    // stack them too.
    GameObject& header;
};
// Gives the row a column of its own with the header as first child. Folded, the row is as tall as
// the header; an unfolded text of height h makes it height + 8 + h, and the list moves the rows
// below by the difference.
UnfoldingRow AddUnfoldingRow(GameObject& list, std::string_view name, float height) {
    GameObject& row = UiRect(list, name, {0, 0}, {kRowWidth, height}).gameObject();
    auto& column = row.AddComponent<engine::VerticalLayoutGroup>();
    column.childAlignment = engine::TextAnchor::UpperCenter;
    column.childControlHeight = true;
    column.spacing = 8;
    return {row, UiRect(row, "Header", {0, 0}, {kRowWidth, height}).gameObject()};
}

// For a line that does not unfold: without a column, its children keep the positions they are
// given. The zero position is only a start value, since the list's column places the row.
GameObject& AddRow(GameObject& list, std::string_view name, float height) {
    return UiRect(list, name, {0, 0}, {kRowWidth, height}).gameObject();
}

// A page of one text and one button; the button is returned for the screen to bind.
engine::Button& TextPage(GameObject& root, Pellaro::CMP::GDPRView& view, std::string_view name, std::string_view title,
                         std::string_view body, std::string_view button, Vector2 buttonSize = {360, 140}) {
    GameObject& page = FullScreen(root, name, kPageColor).gameObject();
    Title(page, title);
    // The body covers y from -200 to 700, which leaves it clear of both the title and the button
    // at -700.
    LinkText(page, "Body", body, {0, 250}, {940, 900}, kBodySize);
    // The index of a page in view.pages is simply the order in which the builders run.
    view.pages.emplace_back(RectTransform::Of(page));
    // Only the label "Back" names the object "Back"; any other label, such as "Accept all", gives
    // "Accept".
    return UiButton(page, button == "Back" ? "Back" : "Accept", button, {0, -700}, buttonSize);
}

// Adds the first three pages: Welcome, About and Personalize. The words in the link tags are ids
// and not addresses, so renaming one here means renaming it wherever link events are handled.
void BuildTextPages(GameObject& root, Pellaro::CMP::GDPRView& view) {
    view.acceptWelcomePageButton = &TextPage(
        root, view, "Welcome", "We value your privacy",
        "We and our partners store and access information on your device to show you ads, measure them and "
        "improve the game. Tapping Accept all lets us and our partners do so.\n\nRead our "
        "<link=\"terms\">Terms</link> and our <link=\"privacy\">Privacy Policy</link>. You can change your "
        "choices at any time in the privacy settings.",
        "Accept all", {700, 160});
    view.backButton = &TextPage(root, view, "About", "About your choices",
                                "Your choices apply to this game on this device. They are kept on the device and "
                                "shared with the partners you allow.",
                                "Back");
    view.acceptPersonalizeYourExperiencePageButton = &TextPage(
        root, view, "Personalize", "Personalize your experience",
        "Choose what may be done with your data: <link=\"customizeOptions\">Customize options</link> for each "
        "purpose, or see <link=\"ourPartners\">our partners</link> and choose for each of them.",
        "Accept all", {700, 160});
}

// Two plain rows with ready switches come first, then one unfolding row per purpose, then a text
// with links for the remaining topics. The two templates are not built here; they are handed to
// each row's expander for use when the row unfolds.
void BuildPurposesPage(GameObject& root, Pellaro::CMP::GDPRView& view, const engine::Template& toggleTemplate,
                       const engine::Template& expandedText) {
    GameObject& page = FullScreen(root, "Purposes", kPageColor).gameObject();
    Title(page, "Advertising preferences");
    view.closeAdvertisingPreferencesButton = &UiButton(page, "Close", "X", {-440, 820}, {120, 120});
    GameObject& list = RowList(page);
    constexpr float kStep = 108;
    GameObject& all = AddRow(list, "All purposes", kStep);
    UiLabel(all, "Label", "Enable all purposes", {-120, 0}, {740, kStep}, kRowSize, engine::TextAnchor::MiddleLeft)
        .SetColor(kTextColor);
    // Only this switch and the next one go into purposesToogles. The switches of the single
    // purposes do not exist yet at this point, as they are made by unfolding.
    view.purposesToogles.emplace_back(&ToggleAt(all, ToogleType::EnableAllPurposes, "", false));
    GameObject& own = AddRow(list, "Our legitimate interest", kStep);
    UiLabel(own, "Label", "Our own legitimate interest", {-120, 0}, {740, kStep}, kRowSize,
            engine::TextAnchor::MiddleLeft)
        .SetColor(kTextColor);
    view.purposesToogles.emplace_back(&ToggleAt(own, ToogleType::VendorLegitimateInterest, "Pellaro", true));
    for (const PurposeRow& p : kPurposes) {
        // Binds names to the two references of the returned struct, so row and header are the real
        // objects and not copies.
        auto [row, header] = AddUnfoldingRow(list, p.learnMore, kStep);
        // The label spans x from -490 to 370 and the fold button starts at 410, which leaves the
        // link free to tap.
        engine::Text& label = LinkText(header, "Label", std::string(p.title) + " <link=\"" + p.learnMore + "\">Learn more</link>",
                                       {-60, 0}, {860, kStep}, kRowSize);
        engine::Button& arrow = UiButton(header, "Expand", ">", {450, 0}, {80, 80});
        auto& expander = row.AddComponent<Pellaro::CMP::TextExpander>();
        expander.descriptionText = &label;
        expander.expandButton = &arrow;
        expander.expandedText = p.detail;
        expander.expandedTextPrefab = expandedText;
        expander.isDescriptionFromNewLine = true;
        // False for the row about storing on a device, so unfolding that one shows the text alone.
        expander.isNeedToCreateLegitimateToogle = p.makesSwitch;
        expander.legitimateToogleType = p.interest;
        expander.toogleControllerPrefab = toggleTemplate;
    }
    // Attached directly to the list, so the column puts it after the last purpose and it scrolls
    // with the rows.
    LinkText(list, "Special purposes and features",
             "Also: <link=\"LM_EnsureSecurity\">Ensure security</link>, <link=\"LM_DeliverAds\">Deliver ads</link>, "
             "<link=\"LM_MatchAndCombineData\">Match and combine data</link>, <link=\"LM_LinkDifferentDevices\">Link "
             "devices</link>, <link=\"LM_IdentifyDevices\">Identify devices</link>, "
             "<link=\"LM_UsePreciseGeolocationData\">Precise geolocation</link>, "
             "<link=\"LM_ActivelyScanDeviceCharacteristicsForIdentification\">Scan device characteristics</link>.",
             {0, 0}, {kRowWidth, 200}, 30);
    // Three buttons of 320 with centres 360 apart leave gaps of 40 and reach from -520 to 520.
    view.openPartnersButton = &UiButton(page, "Partners", "Partners", {-360, -860}, {320, 130});
    view.confirmChoisesPurposesPageButton = &UiButton(page, "Confirm", "Confirm choices", {0, -860}, {320, 130});
    view.acceptPurposesPageButton = &UiButton(page, "Accept", "Accept all", {360, -860}, {320, 130});
    view.pages.emplace_back(RectTransform::Of(page));
}

// Follows the purposes page in shape, with denser rows whose switches are ready from the start and
// sit in the header beside the fold button.
void BuildPartnersPage(GameObject& root, Pellaro::CMP::GDPRView& view, const engine::Template& partnersInfo,
                       const engine::Template& expandedText) {
    GameObject& page = FullScreen(root, "Partners", kPageColor).gameObject();
    Title(page, "Our partners");
    view.closePartnersButton = &UiButton(page, "Close", "X", {-440, 820}, {120, 120});
    GameObject& list = RowList(page);
    // Many short rows: their switches are drawn smaller, so that each stays inside its row.
    constexpr float kStep = 68;
    // Shrinks the 280 by 100 switch to 168 by 60, which fits a row of 68; at full size it would
    // stick out over its neighbours.
    constexpr float kSwitchScale = 0.6f;
    // Returns the switch it was given, so the call can wrap ToggleAt and still be used where the
    // switch is expected.
    auto smaller = [](Pellaro::CMP::ToogleController& t) -> Pellaro::CMP::ToogleController& {
        t.transform().SetLocalScale({kSwitchScale, kSwitchScale, 1});
        return t;
    };
    GameObject& all = AddRow(list, "All partners", kStep);
    UiLabel(all, "Label", "Enable all partners", {-130, 0}, {720, kStep}, kRowSize, engine::TextAnchor::MiddleLeft)
        .SetColor(kTextColor);
    smaller(ToggleAt(all, ToogleType::EnableAllPartners, "", false));
    for (const PartnerRow& p : kPartners) {
        auto [row, header] = AddUnfoldingRow(list, p.shown, kStep);
        std::string text = p.shown;
        // Every partner's link has the same id, so the name after the bar is what tells them
        // apart. It has to match a key of kVendorPolicyLinks.
        if (p.policy != nullptr) text += "  <link=\"policy\">Privacy Policy | " + std::string(p.policy) + "</link>";
        // One line up to the fold button: the longest ("Digital Turbine ...") is 49 characters.
        engine::Text& label = LinkText(header, "Label", text, {-130, 0}, {720, kStep}, 28);
        // LinkText aligns to the top left, which suits paragraphs; a single line should sit level
        // with the button and the switch.
        label.SetAlignment(engine::TextAnchor::MiddleLeft);
        // The button covers x from 240 to 300, between the label that ends at 230 and the scaled
        // switch that starts at 316.
        engine::Button& arrow = UiButton(header, "Expand", ">", {270, 0}, {60, 60});
        auto& expander = row.AddComponent<Pellaro::CMP::TextExpander>();
        expander.descriptionText = &label;
        expander.expandButton = &arrow;
        expander.expandedText = std::string(p.shown) + " receives the data you allow it for the purposes above.";
        expander.expandedTextPrefab = expandedText;
        // Set on this page only; the purposes rows leave this template unset.
        expander.partnersInfo = partnersInfo;
        expander.legitimateToogleType = p.type;
        // The view receives one switch per partner, in table order.
        view.partnersToogles.emplace_back(&smaller(ToggleAt(header, p.type, "", false)));
    }
    // Two buttons of 400 centred 220 from the middle leave a gap of 40 between them.
    view.confirmChoisesPartnersPageButton = &UiButton(page, "Confirm", "Confirm choices", {-220, -860}, {400, 130});
    view.acceptPartnersPageButton = &UiButton(page, "Accept", "Accept all", {220, -860}, {400, 130});
    view.pages.emplace_back(RectTransform::Of(page));
}

void BuildMeasurementPage(GameObject& root, Pellaro::CMP::GDPRView& view) {
    view.advertisingAndContentMeasurementSeeMoreBackButton =
        &TextPage(root, view, "Measurement", "Advertising and content measurement",
                  "Measurement tells us and our partners how ads and content perform: whether they were seen, for "
                  "how long, and what happened next. It is reported in statistics of many users.",
                  "Back");
}

// One page serves all topics: the controller holds every text and a single label shows them, so a
// new topic needs a text here but no page of its own.
void BuildLearnMorePage(GameObject& root, Pellaro::CMP::GDPRView& view) {
    GameObject& page = FullScreen(root, "Learn more", kPageColor).gameObject();
    Title(page, "Learn more");
    auto& controller = page.AddComponent<Pellaro::CMP::LearnMorePageController>();
    controller.storeAccessInformationOnADeviceText =
        "Cookies, device or similar online identifiers (for example login-based identifiers, randomly assigned "
        "identifiers, network based identifiers) together with other information (for example browser type and "
        "information, language, screen size, supported technologies) can be stored or read on your device to "
        "recognise it each time it connects to an app or to a website.";
    controller.useLimitedDataToSelectAdvertisingText =
        "Advertising presented to you may be based on limited data, such as the app you are using, your "
        "non-precise location, your device type or which content you are interacting with.";
    controller.createProfilesForPersonalizedAdvertisingText =
        "Information about your activity on this service can be stored and combined with other information about "
        "you to build or improve a profile about you, so that the ads shown to you are relevant to you.";
    controller.useProfilesToSelectPersonalizedAdvertisingText =
        "Advertising presented to you may be based on your advertising profile, which can reflect your activity "
        "on this service or on other services, possible interests and personal aspects.";
    controller.createProfilesToPersonalizeContent =
        "Information about your activity on this service can be stored and combined with other information about "
        "you to build or improve a profile, so that the content shown to you is more relevant to you.";
    controller.useProfilesToSelectPersonalizedContentText =
        "Content presented to you may be based on your content personalisation profile, which can reflect your "
        "activity on this or other services, possible interests and personal aspects.";
    controller.measureAdvertisingPerformanceText =
        "Information about which advertising is presented to you and how you interact with it can be used to "
        "determine how well an advert has worked for you or other users and whether its goals were reached.";
    controller.measureContentPerformanceText =
        "Information about which content is presented to you and how you interact with it can be used to determine "
        "whether the content reached its intended audience and matched your interests.";
    controller.understandAudiencesThroughStatisticsText =
        "Reports can be generated from the combination of data sets about your interactions and those of other "
        "users with advertising or content, to identify common characteristics.";
    controller.DevelopAndImproveServicesText =
        "Information about your activity on this service, such as your interaction with ads or content, can help "
        "to improve products and services and to build new ones based on user interactions.";
    controller.useLimitedDataToSelectContent =
        "Content presented to you may be based on limited data, such as the app you are using or your non-precise "
        "location.";
    // From here on the texts belong to the links in the closing text of the purposes page, not to
    // rows of kPurposes.
    controller.ensureSecurityText =
        "Your data can be used to monitor for and prevent unusual and possibly fraudulent activity, and to make "
        "sure systems and processes work properly and securely.";
    controller.deliverAndPresentAdvertising =
        "Certain information (like an IP address or device capabilities) is used to ensure the technical "
        "compatibility of the content or advertising and to deliver it to your device.";
    controller.matchAndCombineOfflineDataSources =
        "Data from offline data sources can be combined with your online activity in support of one or more "
        "purposes.";
    controller.linkDifferentDevices =
        "Different devices can be determined as belonging to you or your household in support of one or more "
        "purposes.";
    controller.identifyDevicesBasedOnInformationTransmittedAutomatically =
        "Your device might be distinguished from other devices based on information it automatically sends when "
        "accessing the internet (for example IP address or browser type).";
    controller.usePreciseGeolocationData =
        "With your acceptance, your precise location (within a radius of less than 500 metres) may be used in "
        "support of the purposes explained here.";
    controller.activelyScanDeviceCharacteristicsForIdentification =
        "With your acceptance, certain characteristics specific to your device might be requested and used to "
        "distinguish it from other devices (such as the installed fonts or plug-ins, or the resolution of your "
        "screen).";
    // Empty on purpose, since no topic is chosen while the page is built.
    engine::Text& description = UiLabel(page, "Description", "", {0, 250}, {940, 900}, kBodySize,
                                        engine::TextAnchor::UpperLeft);
    description.SetColor(kTextColor);
    controller.descriptionText = &description;
    GameObject& row = Row(page, "Interest row", -400, 120);
    UiLabel(row, "Label", "Legitimate interest", {-120, 0}, {740, 120}, kRowSize, engine::TextAnchor::MiddleLeft)
        .SetColor(kTextColor);
    // The page is shared, so the switch cannot have a purpose of its own yet and starts with the
    // neutral kind. It is marked as legitimate interest in the publisher's name.
    controller.toogleController = &ToggleAt(row, ToogleType::Dedault, "Pellaro", true);
    // Hidden until needed, because not every topic comes with a legitimate-interest choice.
    row.SetActive(false);
    controller.backButton = &UiButton(page, "Back", "Back", {0, -700});
    // The view keeps the controller as well as the page, so it can reach the texts and not just
    // show the page.
    view.learnMorePage = &controller;
    view.pages.emplace_back(RectTransform::Of(page));
}

// Runs the page builders in a fixed order, which gives the indexes 0 Welcome, 1 About, 2
// Personalize, 3 Purposes, 4 Partners, 5 Measurement and 6 Learn more. Inserting a page shifts all
// later ones, and whatever comes first is the page left visible.
void BuildGdprView(GameObject& root, const engine::Template& toggle, const engine::Template& expandedText,
                   const engine::Template& partnersInfo) {
    MakeOverlayCanvas(root, 300);
    auto& view = root.AddComponent<Pellaro::CMP::GDPRView>();
    view.termsLink = kTermsLink;
    view.privacyPolicyLink = kPrivacyPolicyLink;
    // Copies the table into the view as pairs of name and address.
    for (const auto& [name, url] : kVendorPolicyLinks) view.vendorPrivacyPolicyLinks.emplace_back(name, url);
    BuildTextPages(root, view);
    BuildPurposesPage(root, view, toggle, expandedText);
    BuildPartnersPage(root, view, partnersInfo, expandedText);
    BuildMeasurementPage(root, view);
    BuildLearnMorePage(root, view);
    // The welcome page first.
    for (std::size_t i = 1; i < view.pages.size(); ++i) view.pages[i]->gameObject().SetActive(false);
}

// Builds a panel with a close button and four choices, plus two help boxes that are children of
// the panel. The boxes are opaque, cover the whole panel and start inactive, so showing one hides
// the choices behind it.
void BuildPrivacySettingsView(GameObject& root) {
    MakeOverlayCanvas(root, 310);
    auto& view = root.AddComponent<Pellaro::CMP::PrivacySettingsView>();
    GameObject& panel = FullScreen(root, "Panel", kPageColor).gameObject();
    Title(panel, "Privacy settings");
    view.closeButton = &UiButton(panel, "Close", "X", {-440, 820}, {120, 120});
    // The four choices are 150 high and 200 apart, which leaves 50 between them.
    view.preferencesButton = &UiButton(panel, "Preferences", "Advertising preferences", {0, 450}, {800, 150});
    view.vendorsButton = &UiButton(panel, "Vendors", "Our partners", {0, 250}, {800, 150});
    view.accessToDataButton = &UiButton(panel, "Access", "Access my data", {0, 50}, {800, 150});
    view.deleteMyDataButton = &UiButton(panel, "Delete", "Delete my data", {0, -150}, {800, 150});

    GameObject& access = FullScreen(panel, "Access data help", Color(1, 1, 1, 1)).gameObject();
    UiLabel(access, "Text", "Type your e-mail address and we will send you the data we keep about you.", {0, 400},
            {900, 400}, kBodySize)
        .SetColor(kTextColor);
    RectTransform& fieldRect = UiRect(access, "Email", {0, 0}, {900, 140});
    fieldRect.gameObject().AddComponent<engine::Image>().SetColor(Color(0.9f, 0.9f, 0.92f, 1));
    // The input field needs three parts: the image that shows its area, this component and the
    // text below that displays what is typed.
    auto& field = fieldRect.gameObject().AddComponent<engine::InputField>();
    engine::Text& fieldText = UiLabel(fieldRect.gameObject(), "Text", "", {0, 0}, {860, 120}, kBodySize,
                                      engine::TextAnchor::MiddleLeft);
    fieldText.SetColor(kTextColor);
    // Typed angle brackets then appear as plain characters instead of being read as formatting
    // tags.
    fieldText.SetRichText(false);
    field.SetTextComponent(&fieldText);
    field.SetCharacterLimit(254);
    view.emailInputField = &field;
    view.sendEmailButton = &UiButton(access, "Send", "Send", {0, -300});
    access.SetActive(false);
    // The view gets the whole box, so a single call shows or hides the text, the field and the
    // button together.
    view.accessDataHelpBox = &access;

    GameObject& remove = FullScreen(panel, "Delete data help", Color(1, 1, 1, 1)).gameObject();
    UiLabel(remove, "Text", "Your data is deleted from this device when you remove the game.", {0, 300}, {900, 400},
            kBodySize)
        .SetColor(kTextColor);
    // The only button in this box, so it is also the only control the box itself offers for
    // leaving it.
    view.removeDataButton = &UiButton(remove, "OK", "OK", {0, -300});
    remove.SetActive(false);
    view.deleteDataHelpBox = &remove;
}

}  // namespace

// The order matters: the first three handles have to exist before the consent view's builder can
// capture them. The settings view uses none of them.
void RegisterConsentViews() {
    const engine::Template toggle = engine::Templates::Register<RectTransform>(kConsentToggleTemplate, [](GameObject& root) {
        // The cast holds because the template is registered with RectTransform as its transform
        // type. Registering without that type would make it undefined behaviour.
        auto& rt = static_cast<RectTransform&>(root.transform());
        rt.SetSizeDelta({280, 100});
        rt.SetAnchoredPosition({400, 0});  // where the rows keep their switches
        // Uses the same function as the rows, so a switch made by unfolding looks and works like
        // the others.
        FillToggle(root, ToogleType::VendorLegitimateInterest, "Pellaro", true);
    });
    const engine::Template expandedText = engine::Templates::Register<RectTransform>(kExpandedTextTemplate, [](GameObject& root) {
        // As wide as the rows' descriptions; a row's list gives it the height of its lines.
        static_cast<RectTransform&>(root.transform()).SetSizeDelta({980, 200});
        // No text is set here: the words differ per row and are held in the expander's
        // expandedText.
        auto& t = root.AddComponent<engine::Text>();
        t.SetFontSize(30);
        t.SetColor(kTextColor);
    });
    const engine::Template partnersInfo = engine::Templates::Register<RectTransform>(kPartnersInfoTemplate, [](GameObject& root) {
        static_cast<RectTransform&>(root.transform()).SetSizeDelta({980, 120});
        root.AddComponent<Pellaro::CMP::PartnersInfoController>();
        auto& t = root.AddComponent<engine::Text>();
        t.SetText("Uses your data only for the purposes you allow.");
        t.SetFontSize(28);
        t.SetColor(kTextColor);
    });
    // The handles are captured by value because the builder may run after this function has
    // returned, when references to its locals would dangle.
    engine::Templates::Register<RectTransform>(kGdprViewTemplate, [toggle, expandedText, partnersInfo](GameObject& root) {
        BuildGdprView(root, toggle, expandedText, partnersInfo);
    });
    engine::Templates::Register<RectTransform>(kPrivacySettingsViewTemplate, BuildPrivacySettingsView);
}

}  // namespace vellmark::content
