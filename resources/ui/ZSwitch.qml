import QtQuick

// A switch outlet: a tap sends the action; the screen decides what isOn becomes.
Rectangle {
    id: toggle
    required property var vc
    required property string outlet
    property string action: ""
    readonly property var ui: vc.outlets[outlet]

    width: 51
    height: 31
    radius: height / 2
    color: ui.isOn ? "#34C759" : "#E3DFD6"
    Behavior on color { ColorAnimation { duration: 150 } }

    Rectangle {
        width: 27; height: 27; radius: 13.5
        color: "white"
        y: 2
        x: toggle.ui.isOn ? toggle.width - width - 2 : 2
        Behavior on x { NumberAnimation { duration: 150 } }
    }
    MouseArea { anchors.fill: parent; onClicked: toggle.vc.send(toggle.action, toggle.outlet) }
}
