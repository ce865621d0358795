import QtQuick

// A plain view outlet: shown or hidden with a cross-dissolve of the outlet's transition length.
Rectangle {
    required property var vc
    required property string outlet
    readonly property var ui: vc.outlets[outlet]

    color: ui.backgroundColor
    radius: ui.cornerRadius
    border.color: ui.borderColor
    border.width: ui.borderWidth
    opacity: ui.hidden ? 0 : ui.alpha
    visible: opacity > 0
    enabled: !ui.hidden && ui.userInteractionEnabled
    Behavior on opacity { NumberAnimation { duration: ui.transitionDuration * 1000 } }
}
