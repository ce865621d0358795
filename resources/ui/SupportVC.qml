import QtQuick

// The closing screen: thanks, and what the next question is about.
Rectangle {
    id: screen
    required property var vc
    readonly property var o: vc.outlets
    anchors.fill: parent
    color: "#F6F4EF"
    Component.onCompleted: vc.layoutSubviews()

    Column {
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 24; topMargin: screen.o.cnTopOfSupport.constant }
        spacing: 16
        ZLabel {
            vc: screen.vc; outlet: "lblSupportOurTeam"
            fontName: "GeneralSans-Bold"; pointSize: 30; color: "#1C1C1E"
            width: parent.width; horizontalAlignment: Text.AlignHCenter
        }
        Text {
            text: "🤝"
            font.pixelSize: Math.min(screen.o.cnHeightOfMiddleIcon.constant * 0.6, 140)
            anchors.horizontalCenter: parent.horizontalCenter
        }
        ZLabel {
            vc: screen.vc; outlet: "lblDesc"
            pointSize: 16; color: "#3A3A3C"
            width: parent.width; horizontalAlignment: Text.AlignHCenter
        }
    }
    ZLabel {
        vc: screen.vc; outlet: "lblThanksForSupport"
        pointSize: 14; color: "#6B6B70"
        horizontalAlignment: Text.AlignHCenter
        anchors { left: parent.left; right: parent.right; bottom: button.top; margins: 24; bottomMargin: 14 }
    }
    ZButton {
        id: button
        vc: screen.vc; outlet: "btnContinue"
        color: "#FF7A1A"; radius: 28; textColor: "white"; pointSize: 18
        height: 56
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 24; bottomMargin: screen.o.cnBottomOfContinue.constant + 14 }
    }
}
