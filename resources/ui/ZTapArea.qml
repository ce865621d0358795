import QtQuick

// A pressable picture or text that stands for a screen action rather than a button outlet. It
// takes the keyboard's focus like a button, and automation finds it by its action.
MouseArea {
    id: area
    required property var vc
    required property string action
    property string sender: ""

    activeFocusOnTab: visible && enabled
    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()
    Keys.onSpacePressed: activate()
    function activate() { vc.send(action, sender) }
    onClicked: activate()
    FocusRing { target: area }
}
