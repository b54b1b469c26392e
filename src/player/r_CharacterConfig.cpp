#include "player/r_CharacterConfig.h"

#include "platform/audio/AudioSource.h"
#include "platform/object/Object.h"
#include "player/Steps.h"

void r_CharacterConfig::start() {
  // The footsteps are heard at full volume wherever the listener is.
  if (_steps && _steps->_audio) _steps->_audio->spatialBlend = 0.0f;
  for (const platform::Ref<platform::Component>& script : m_script) script->setEnabled(true);
  for (const platform::ObjectRef& object : m_LocalObjects) object->setActive(true);
}
