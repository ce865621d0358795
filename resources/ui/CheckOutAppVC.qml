import QtQuick

// The sibling product's page.
Rectangle {
    id: screen
    required property var vc
    anchors.fill: parent
    color: "#F6F4EF"

    ZButton {
        vc: screen.vc; outlet: "btnClose"; action: "btnCloseWithSender"
        color: "transparent"; pointSize: 16
        anchors { right: parent.right; rightMargin: 12; top: parent.top; topMargin: 44 }
    }
    Column {
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 24 }
        spacing: 14
        ZLabel { vc: screen.vc; outlet: "lblCheckOut"; width: parent.width; pointSize: 16; color: "#6B6B70"; horizontalAlignment: Text.AlignHCenter }
        Rectangle {
            width: 120; height: 120; radius: 28; color: "#FF7A1A"
            anchors.horizontalCenter: parent.horizontalCenter
            Text { anchors.centerIn: parent; text: "📸"; font.pixelSize: 64 }
            ZTapArea { vc: screen.vc; action: "btnIconWithSender"; anchors.fill: parent }
        }
        ZLabel { vc: screen.vc; outlet: "lblPranklet"; width: parent.width; fontName: "GeneralSans-Bold"; pointSize: 30; color: "#1C1C1E"; horizontalAlignment: Text.AlignHCenter }
        ZLabel { vc: screen.vc; outlet: "lblTakePhotos"; width: parent.width; pointSize: 16; color: "#3A3A3C"; horizontalAlignment: Text.AlignHCenter }
        Text {
            text: "⌄"; font.pixelSize: 36; color: "#FF7A1A"
            anchors.horizontalCenter: parent.horizontalCenter
            ZTapArea { vc: screen.vc; action: "btnDownArrowWithSender"; anchors.fill: parent; anchors.margins: -12 }
        }
        ZButton {
            vc: screen.vc; outlet: "btnDownloadNow"; action: "btnDownArrowWithSender"
            width: parent.width; height: 54; color: "#FF7A1A"; radius: 27; textColor: "white"; pointSize: 17
        }
    }
}
