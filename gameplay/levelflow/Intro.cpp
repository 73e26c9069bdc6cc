/*
 * Registers LoadNextScene by name so that Start's delayed Invoke finds it.
 */
#include "gameplay/levelflow/Intro.h"

namespace Vellmark {

Intro::Intro() { RegisterMethod("LoadNextScene", &Intro::LoadNextScene); }

void Intro::Start() { Invoke("LoadNextScene", 2.0f); }

}  // namespace Vellmark
