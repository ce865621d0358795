import QtQuick

// The distortion picker.
EffectPicker {
    titleOutlet: "chooseEffectLbl"
    gridOutlet: "effectsCollView"
    topInset: 16
}
