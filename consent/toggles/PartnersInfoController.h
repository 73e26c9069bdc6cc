#pragma once
// The partner-information element an unfolded row shows; its content comes from its
// template, the row gives it the partner it is about.
#include "consent/record/ConsentEnums.h"
#include "engine/core/MonoBehaviour.h"

namespace Pellaro::CMP {

class PartnersInfoController : public engine::MonoBehaviour {
public:
    ToogleType partnerType = ToogleType::Dedault;
};

}  // namespace Pellaro::CMP
