import QtQuick
import QtQuick.Dialogs

// The share sheet: save a copy into a chosen folder, or open the file with the desktop.
Rectangle {
    id: sheet
    required property var vc
    anchors.fill: parent
    color: "#661C1C1E"
    MouseArea { anchors.fill: parent; onClicked: sheet.vc.send("btnCloseWithSender") }

    FolderDialog {
        id: folderDialog
        onAccepted: sheet.vc.send("btnSaveCopyWithFolder", "btnSaveCopy", selectedFolder)
    }

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: column.height + 48
        radius: 24
        color: "white"
        MouseArea { anchors.fill: parent }
        Column {
            id: column
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20 }
            spacing: 12
            ZLabel {
                vc: sheet.vc; outlet: "lblTitle"
                fontName: "GeneralSans-Bold"; pointSize: 20; color: "#1C1C1E"
            }
            ZLabel {
                vc: sheet.vc; outlet: "lblFileName"
                pointSize: 14; color: "#6B6B70"
                width: parent.width
                elide: Text.ElideMiddle
            }
            ZButton {
                vc: sheet.vc; outlet: "btnSaveCopy"
                width: parent.width; height: 50; radius: 25; color: "#FF7A1A"; textColor: "white"
                MouseArea { anchors.fill: parent; onClicked: folderDialog.open() }
            }
            ZButton {
                vc: sheet.vc; outlet: "btnOpenWith"; action: "btnOpenWithWithSender"
                width: parent.width; height: 50; radius: 25; color: "#EFEDE8"
            }
            ZLabel {
                vc: sheet.vc; outlet: "lblStatus"
                pointSize: 14; color: "#2E7D32"
                width: parent.width
            }
            ZButton {
                vc: sheet.vc; outlet: "btnClose"; action: "btnCloseWithSender"
                width: parent.width; height: 44; color: "transparent"
            }
        }
    }
}
