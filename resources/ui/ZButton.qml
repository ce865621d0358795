import QtQuick

// A button outlet: title or icon for its state; a tap sends the action with the button as sender.
Rectangle {
    id: button
    required property var vc
    required property string outlet
    property string action: ""
    property real pointSize: 17
    property string fontName: "GeneralSans-Semibold"
    property color textColor: "#1C1C1E"
    property real iconSize: 24
    // Most icon buttons carry their title only for the icon font; some show both.
    property bool titleBesideImage: false
    readonly property var ui: vc.outlets[outlet]
    readonly property string shownTitle: ui.selected && ui.selectedTitle !== "" ? ui.selectedTitle : ui.title
    readonly property string shownImage: ui.selected && ui.selectedImage !== "" ? ui.selectedImage : ui.image

    visible: !ui.hidden
    opacity: ui.enabled ? ui.alpha : 0.4
    color: ui.backgroundColor
    radius: ui.cornerRadius
    border.color: ui.borderColor
    border.width: ui.borderWidth
    // A pressed button gives way a little, as a finger expects.
    scale: press.pressed ? 0.95 : 1.0
    // Tab reaches every button a click could; Enter or Space presses the focused one.
    activeFocusOnTab: visible && press.enabled
    Keys.onReturnPressed: activate()
    Keys.onEnterPressed: activate()
    Keys.onSpacePressed: activate()
    Behavior on scale { NumberAnimation { duration: 90 } }
    implicitWidth: content.implicitWidth + 24
    implicitHeight: Math.max(44, content.implicitHeight + 16)

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        Image {
            visible: button.shownImage !== ""
            source: button.shownImage
            width: button.iconSize
            height: button.iconSize
            sourceSize: Qt.size(button.iconSize * 3, button.iconSize * 3)
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            visible: button.shownTitle !== "" && (button.shownImage === "" || button.titleBesideImage)
            // A title longer than the button (another language) shrinks to fit, down to a floor.
            width: Math.min(implicitWidth, button.width - 16 - (button.shownImage !== "" ? button.iconSize + 6 : 0))
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 11
            horizontalAlignment: Text.AlignHCenter
            text: button.shownTitle
            color: button.textColor
            font: button.vc.font(button.ui.fontName !== "" ? button.ui.fontName : button.fontName,
                                 button.vc.scaledFontSize(button.pointSize))
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    // What a click does; keys call it too.
    function activate() {
        if (!press.enabled)
            return
        if (!button.vc.tap(button.outlet) && button.action !== "")
            button.vc.send(button.action, button.outlet)
    }

    FocusRing { target: button }

    MouseArea {
        id: press
        anchors.fill: parent
        enabled: button.ui.enabled && button.ui.userInteractionEnabled
        onClicked: button.activate()
    }
}
