import QtQuick
import "ZCurve.js" as Curve

// The eleven steps: back button and progress bar on top, the step sliding in the middle,
// Continue at the bottom.
Rectangle {
    id: screen
    required property var vc
    readonly property var o: vc.outlets
    anchors.fill: parent
    color: "#F6F4EF"
    Component.onCompleted: vc.layoutSubviews()

    ZButton {
        id: back
        vc: screen.vc; outlet: "btnBack"; action: "btnBackClicked"
        color: "transparent"; width: 44; height: 44
        anchors { left: parent.left; leftMargin: 8; top: parent.top; topMargin: 44 }
        Image { anchors.centerIn: parent; source: "../images/ic_back.png"; width: 24; height: 24; visible: !back.ui.hidden }
    }
    Rectangle {
        id: track
        anchors { left: parent.left; leftMargin: 64; right: parent.right; rightMargin: 64; verticalCenter: back.verticalCenter }
        height: 8; radius: 4
        color: "#E3DFD6"
        onWidthChanged: screen.o.viewProgressBarContainer.boundsWidth = width
        Component.onCompleted: screen.o.viewProgressBarContainer.boundsWidth = width
        Rectangle {
            height: parent.height; radius: 4
            color: "#FF7A1A"
            width: screen.o.widthOfProgressbar.constant
            Behavior on width { NumberAnimation { duration: screen.o.widthOfProgressbar.transitionDuration * 1000 } }
        }
    }

    Item {
        id: container
        anchors { left: parent.left; right: parent.right; top: back.bottom; topMargin: 8; bottom: button.top; bottomMargin: 12 }
        clip: true
        onWidthChanged: screen.o.viewContainer.boundsWidth = width
        Component.onCompleted: screen.o.viewContainer.boundsWidth = width
        Repeater {
            model: screen.o.viewContainer.childrenChanged >= 0 ? screen.vc.children("viewContainer") : []
            delegate: Loader {
                required property var modelData
                readonly property var stepView: modelData.outlets.view
                width: container.width
                height: container.height
                x: stepView.translationX
                Behavior on x {
                    NumberAnimation { duration: stepView.transitionDuration * 1000; easing.type: Curve.easing(stepView.transitionCurve) }
                }
                Component.onCompleted: setSource(modelData.className + ".qml", { vc: modelData })
            }
        }
    }

    ZButton {
        id: button
        vc: screen.vc; outlet: "btnContinue"; action: "btnContinueClicked"
        radius: 28; textColor: "white"; pointSize: 18
        height: 56
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 24; bottomMargin: screen.o.bottomOfContinue.constant }
        Behavior on color { ColorAnimation { duration: button.ui.transitionDuration * 1000 } }
    }
}
