import QtQuick

// The ring around the control that has the keyboard's focus (only keys give a control focus).
Rectangle {
    required property Item target
    visible: target.activeFocus
    // Inside the control, so a list or box that clips its rows still shows all of it.
    anchors.fill: parent
    anchors.margins: 2
    radius: target.radius !== undefined ? Math.max(0, target.radius - 2) : 8
    color: "transparent"
    border.color: "#2F7CF6"
    border.width: 2
    z: 100
}
