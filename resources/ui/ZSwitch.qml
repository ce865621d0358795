import QtQuick

// A switch outlet: a tap sends the action; the screen decides what isOn becomes.
SwitchTrack {
    id: toggle
    required property var vc
    required property string outlet
    property string action: ""
    readonly property var ui: vc.outlets[outlet]
    on: ui.isOn

    activeFocusOnTab: visible
    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()
    Keys.onSpacePressed: activate()
    function activate() { toggle.vc.send(toggle.action, toggle.outlet) }
    FocusRing { target: toggle }
    MouseArea { anchors.fill: parent; onClicked: toggle.activate() }
}
