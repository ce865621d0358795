import QtQuick

EffectCard {
    cardOutlet: "mainView"
    pictureOutlet: "imgView"
    tickOutlet: "selectedFilterImg"
    nameOutlet: "filterNameLbl"
}
