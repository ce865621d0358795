import QtQuick

// An activity indicator outlet: a turning ring while it animates.
Item {
    id: spinner
    required property var vc
    required property string outlet
    readonly property var ui: vc.outlets[outlet]
    width: 36; height: 36
    visible: ui.animating
    Rectangle {
        anchors.fill: parent; radius: width / 2
        color: "transparent"; border.color: "#E3DFD6"; border.width: 4
    }
    Rectangle {
        width: 10; height: 10; radius: 5; color: "#FF7A1A"
        x: parent.width / 2 - 5; y: -1
        transformOrigin: Item.Center
    }
    RotationAnimation on rotation { running: spinner.visible; from: 0; to: 360; duration: 900; loops: Animation.Infinite }
}
