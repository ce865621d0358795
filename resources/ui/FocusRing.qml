import QtQuick

// The ring around the control that has the keyboard's focus (only keys give a control focus).
Rectangle {
    required property Item target
    visible: target.activeFocus
    anchors.fill: parent
    anchors.margins: -3
    radius: target.radius !== undefined ? target.radius + 3 : 6
    color: "transparent"
    border.color: "#2F7CF6"
    border.width: 2
    z: 100
}
