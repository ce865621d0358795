import QtQuick

// The ring around the row or tile the arrow keys reached, while its list has the keyboard's focus.
Rectangle {
    required property Item view
    visible: view.activeFocus
    color: "transparent"
    border.color: "#2F7CF6"
    border.width: 3
    radius: 10
    z: 10
}
