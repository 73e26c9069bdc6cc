#pragma once
// The privacy-settings screen: help boxes for access to and deletion of data, an e-mail
// field, and shortcuts into the consent screen's purposes (page 3) and partners (page 4).
// The e-mail address is personal data: it goes to the listeners of
// CMP::OnUserEmailReceivedEventHandler and nowhere else, never to the log.
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace Pellaro::CMP {

class PrivacySettingsView : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> accessDataHelpBox;
    engine::Ref<engine::GameObject> deleteDataHelpBox;
    engine::Ref<engine::Button> accessToDataButton;
    engine::Ref<engine::Button> deleteMyDataButton;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> sendEmailButton;
    engine::Ref<engine::Button> removeDataButton;
    engine::Ref<engine::Button> preferencesButton;
    engine::Ref<engine::Button> vendorsButton;
    engine::Ref<engine::InputField> emailInputField;

    void Start() override;

    void ShowAccessData();
    void ShowDeleteData();
    void SendEmail();
    void RemoveData();
    void Close();
    void OpenPreferences();
    void OpenVendors();
};

}  // namespace Pellaro::CMP
