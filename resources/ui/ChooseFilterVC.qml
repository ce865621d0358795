import QtQuick

// The colour-filter picker.
EffectPicker {
    titleOutlet: "chooseFilterLbl"
    gridOutlet: "filtersCollView"
    topInset: 20
}
