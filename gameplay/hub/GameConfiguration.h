/*
 * Stores templates and tuning numbers as plain fields and hands them out through const getters,
 * the templates and lists as references into the asset. GameManager passes the asset to its pools
 * and the level loader, and reads the templates for the player's objects and the UI itself. No
 * getter checks its value, so an unset template reaches the caller as it is and has to be tested
 * there before it is instantiated.
 */
#pragma once
// The game's configuration asset: templates for everything the game creates,
// the level list and a few tuning values. Authored in content/.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "gameplay/common/EnemyType.h"

namespace Vellmark {

class GameConfiguration : public engine::Object {
public:
    // Neither this nor the magazine size is range-checked, so a zero or negative value reaches the
    // callers unchanged.
    int _headshotMultiplier = 3;
    int _magazineSize = 10;
    // Paired by position with _enemyModelTypes: the body at index 2 serves the type at index 2.
    // Insert, remove or reorder entries in both lists together, as nothing in this class compares
    // their lengths.
    std::vector<engine::Template> _enemyModels;
    // The enemy type each body of _enemyModels serves, in the same order.
    std::vector<EnemyType> _enemyModelTypes;
    engine::Template _gun;
    engine::Template _arrow;
    engine::Template _bullet;
    engine::Template _rifle;
    engine::Template _helmet;
    engine::Template _enemyHealthBar;
    engine::Template _dirtVFX;
    engine::Template _bloodVFX;
    engine::Template _woodVFX;
    engine::Template _metalVFX;
    engine::Template _concreteVFX;
    // Without it a level still loads, but GameManager::InitPlayer logs an error and has no player
    // to initialise.
    engine::Template _player;
    std::vector<engine::Template> enemyModels;  // nothing reads it
    engine::Template _healthBar;
    engine::Template _uiBloodAnimation;
    engine::Template _particleSystemHit;
    engine::Template _endLocation;
    // The template's object should carry a LookAtConstraint beside its CameraFollow, since
    // GameManager fetches both from it.
    engine::Template _cameraFollow;
    engine::Template _joystick;
    // Parent of the joystick and the aim button panel, so it is created before them.
    engine::Template _aimController;
    engine::Template _dangerBar;
    // Parent of the health bar, blood overlay and danger bar; if it is unset, those are created
    // without a parent.
    engine::Template _canvas1;
    engine::Template _arrowFXPooler;
    engine::Template _aimButtonPanel;
    // Instantiated by GameManager::InitUI, apart from the player's objects, and only on the first
    // level brought up.
    engine::Template _uiController;
    engine::Template _moneyUI;
    engine::Template _levelEndUI;
    engine::Template _nextButton;
    engine::Template _warningRect;
    engine::Template _newWeaponProgress;
    std::vector<engine::Template> _gameLevels;
    bool _isAudioEnabled = true;  // nothing reads it
    float _audioVolume = 1.0f;    // nothing reads it

    int HeadshotMultiplier() const { return _headshotMultiplier; }
    int MagazineSize() const { return _magazineSize; }
    // This and enemyModelsPrefab return the same list, _enemyModels. The public field enemyModels,
    // without the underscore, is a different list that neither getter touches.
    const std::vector<engine::Template>& EnemyModels() const { return _enemyModels; }
    const std::vector<engine::Template>& enemyModelsPrefab() const { return _enemyModels; }
    const engine::Template& Gun() const { return _gun; }
    const engine::Template& Arrow() const { return _arrow; }
    const engine::Template& Bullet() const { return _bullet; }
    const engine::Template& Rifle() const { return _rifle; }
    const engine::Template& Helmet() const { return _helmet; }
    const engine::Template& EnemyHealthBar() const { return _enemyHealthBar; }
    const engine::Template& DirtVFX() const { return _dirtVFX; }
    const engine::Template& BloodVFX() const { return _bloodVFX; }
    const engine::Template& WoodVFX() const { return _woodVFX; }
    const engine::Template& MetalVFX() const { return _metalVFX; }
    const engine::Template& ConcreteVFX() const { return _concreteVFX; }
    const engine::Template& playerPrefab() const { return _player; }
    const engine::Template& healthBarPrefab() const { return _healthBar; }
    const engine::Template& uiBloodAnimationPrefab() const { return _uiBloodAnimation; }
    const engine::Template& particleSystemHitPrefab() const { return _particleSystemHit; }
    const engine::Template& endLocationPrefab() const { return _endLocation; }
    const engine::Template& cameraFollowPrefab() const { return _cameraFollow; }
    const engine::Template& joystickPrefab() const { return _joystick; }
    const engine::Template& aimControllerPrefab() const { return _aimController; }
    const engine::Template& dangerBarPrefab() const { return _dangerBar; }
    const engine::Template& canvas1Prefab() const { return _canvas1; }
    const engine::Template& arrowFXPoolerPrefab() const { return _arrowFXPooler; }
    const engine::Template& aimButtonPanelPrefab() const { return _aimButtonPanel; }
    const engine::Template& uiControllerPrefab() const { return _uiController; }
    const engine::Template& moneyUIPrefab() const { return _moneyUI; }
    const engine::Template& levelEndUIPrefab() const { return _levelEndUI; }
    const engine::Template& nextButtonPrefab() const { return _nextButton; }
    const engine::Template& warningRectPrefab() const { return _warningRect; }
    const engine::Template& newWeaponProgressPrefab() const { return _newWeaponProgress; }
    const std::vector<engine::Template>& GameLevels() const { return _gameLevels; }
    bool IsAudioEnabled() const { return _isAudioEnabled; }
    float AudioVolume() const { return _audioVolume; }
};

}  // namespace Vellmark
