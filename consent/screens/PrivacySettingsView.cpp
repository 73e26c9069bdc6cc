/*
 * Connects the buttons of the settings screen to their actions once, in Start. The box buttons
 * show or hide a help box, the e-mail goes out through an event of CMP, and the two shortcuts ask
 * CMP for a page of the consent screen.
 */
#include "consent/screens/PrivacySettingsView.h"

#include "consent/manager/CMP.h"

#include <string>

namespace Pellaro::CMP {

void PrivacySettingsView::Start() {
    auto bind = [this](const engine::Ref<engine::Button>& button, void (PrivacySettingsView::*method)()) {
        // A button left unset in the template is skipped, so the others still get their listeners.
        if (engine::Button* b = button.get()) b->onClick.AddListener(this, method);
    };
    bind(accessToDataButton, &PrivacySettingsView::ShowAccessData);
    bind(deleteMyDataButton, &PrivacySettingsView::ShowDeleteData);
    bind(sendEmailButton, &PrivacySettingsView::SendEmail);
    bind(removeDataButton, &PrivacySettingsView::RemoveData);
    bind(closeButton, &PrivacySettingsView::Close);
    bind(preferencesButton, &PrivacySettingsView::OpenPreferences);
    bind(vendorsButton, &PrivacySettingsView::OpenVendors);
}

void PrivacySettingsView::ShowAccessData() {
    if (engine::GameObject* box = accessDataHelpBox.get()) box->SetActive(true);
}

void PrivacySettingsView::ShowDeleteData() {
    if (engine::GameObject* box = deleteDataHelpBox.get()) box->SetActive(true);
}

void PrivacySettingsView::SendEmail() {
    if (engine::GameObject* box = accessDataHelpBox.get()) box->SetActive(false);
    const engine::InputField* field = emailInputField.get();
    if (field == nullptr || !CMP::OnUserEmailReceivedEventHandler.HasListeners()) return;
    // Held in a local string, so a listener that edits the field does not change what the later
    // listeners receive.
    const std::string email = field->text();
    CMP::OnUserEmailReceivedEventHandler.Raise(email);
}

void PrivacySettingsView::RemoveData() {
    if (engine::GameObject* box = deleteDataHelpBox.get()) box->SetActive(false);
}

// Destroys the whole object that holds this component, not the component alone.
void PrivacySettingsView::Close() { engine::Destroy(&gameObject()); }
void PrivacySettingsView::OpenPreferences() { CMP::OpenGDPRScreen(3); }
void PrivacySettingsView::OpenVendors() { CMP::OpenGDPRScreen(4); }

}  // namespace Pellaro::CMP
