#pragma once
// The lobby's settings panel. For now only what it tells its opener stands; the panel itself comes
// with the lobby's bonuses.

// What the settings panel tells the lobby; does nothing unless overridden.
class SettingsDialogDelegate {
public:
    // The clear-cache button: the machine pages switch to deleting downloaded machines.
    virtual void onClearCache() {}
};
