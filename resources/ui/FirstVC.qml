import QtQuick

// The welcome screen.
Rectangle {
    id: screen
    required property var vc
    readonly property var o: vc.outlets
    anchors.fill: parent
    color: "#F6F4EF"
    Component.onCompleted: vc.layoutSubviews()

    OnboardingBackdrop { anchors.fill: parent; emoji: "🤪" }

    Column {
        anchors { left: parent.left; right: parent.right; bottom: button.top; margins: 24; bottomMargin: screen.o.cnBottomOfDesc.constant + 16 }
        spacing: 10
        ZLabel {
            vc: screen.vc; outlet: "lblMakeYourVideoFunny"
            fontName: "GeneralSans-Bold"; pointSize: 34; color: "#1C1C1E"
            width: parent.width; horizontalAlignment: Text.AlignHCenter
        }
        ZLabel {
            vc: screen.vc; outlet: "lblFirstDesc"
            pointSize: 16; color: "#3A3A3C"
            width: parent.width; horizontalAlignment: Text.AlignHCenter
        }
    }
    ZButton {
        id: button
        vc: screen.vc; outlet: "btnLetsStart"; action: "btnLetsStartClicked"
        color: "#FF7A1A"; radius: 28; textColor: "white"; pointSize: 18
        height: 56
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 24; bottomMargin: 34 }
    }
}
