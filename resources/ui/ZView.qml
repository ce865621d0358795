import QtQuick

// A plain view outlet: shown or hidden with a cross-dissolve of the outlet's transition length.
// Views the screen adds at run time (a blur overlay) are drawn over the view's own content.
Rectangle {
    id: view
    required property var vc
    required property string outlet
    readonly property var ui: vc.outlets[outlet]
    default property alias contents: content.data

    color: ui.backgroundColor
    radius: ui.cornerRadius
    border.color: ui.borderColor
    border.width: ui.borderWidth
    opacity: ui.hidden ? 0 : ui.alpha
    visible: opacity > 0
    enabled: !ui.hidden && ui.userInteractionEnabled
    Behavior on opacity { NumberAnimation { duration: view.ui.transitionDuration * 1000 } }

    Item {
        id: content
        anchors.fill: parent
    }

    ZSubviews { vc: view.vc; outlet: view.outlet; behind: content }
}
