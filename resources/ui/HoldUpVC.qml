import QtQuick

// The feedback screen: a plea to stay, what is coming, and a way to write to us.
Rectangle {
    id: screen
    required property var vc
    anchors.fill: parent
    color: "#F6F4EF"
    Component.onCompleted: vc.layoutSubviews()

    Flickable {
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 56; bottom: buttons.top; bottomMargin: 12 }
        contentHeight: column.height + 20
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            x: 20; width: parent.width - 40; spacing: 12
            ZLabel { vc: screen.vc; outlet: "lblHoldUp"; width: parent.width; fontName: "GeneralSans-Bold"; pointSize: 32; color: "#1C1C1E"; horizontalAlignment: Text.AlignHCenter }
            ZLabel { vc: screen.vc; outlet: "lblYourSupportMatters"; width: parent.width; fontName: "GeneralSans-Semibold"; pointSize: 18; color: "#FF7A1A"; horizontalAlignment: Text.AlignHCenter }
            ZLabel { vc: screen.vc; outlet: "lblEveryUninstall"; width: parent.width; pointSize: 15; color: "#3A3A3C"; horizontalAlignment: Text.AlignHCenter }
            Repeater {
                model: [["🎁", "lblExclusiveFeatures"], ["💬", "lblWeListen"]]
                delegate: Rectangle {
                    required property var modelData
                    width: column.width; height: paragraph.height + 24; radius: 16; color: "white"; border.color: "#E3DFD6"
                    Text { id: icon; text: modelData[0]; font.pixelSize: 22; x: 12; y: 12 }
                    ZLabel {
                        id: paragraph
                        vc: screen.vc; outlet: modelData[1]; pointSize: 15
                        anchors { left: icon.right; leftMargin: 10; right: parent.right; rightMargin: 12; top: parent.top; topMargin: 12 }
                    }
                }
            }
            ZLabel { vc: screen.vc; outlet: "lblStayBitLonger"; width: parent.width; fontName: "GeneralSans-Semibold"; pointSize: 16; color: "#1C1C1E"; horizontalAlignment: Text.AlignHCenter }
            ZLabel { vc: screen.vc; outlet: "lblGiveUsChanceTo"; width: parent.width; pointSize: 15; color: "#3A3A3C"; horizontalAlignment: Text.AlignHCenter }
            ZLabel { vc: screen.vc; outlet: "lblThankyou"; width: parent.width; pointSize: 14; color: "#6B6B70"; horizontalAlignment: Text.AlignHCenter }
        }
    }
    Column {
        id: buttons
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 24; bottomMargin: 30 }
        spacing: 10
        ZButton { vc: screen.vc; outlet: "btnEmailFeedback"; action: "btnEmailWithSender"; width: parent.width; height: 54; color: "#FF7A1A"; radius: 27; textColor: "white"; pointSize: 17 }
        ZButton { vc: screen.vc; outlet: "btnClose"; action: "btnCloseWithSender"; width: parent.width; height: 48; color: "transparent"; pointSize: 16 }
    }
}
