import QtQuick

// The language choice: the system's language, English or German, the current one ticked.
Rectangle {
    id: sheet
    required property var vc
    anchors.fill: parent
    color: "#661C1C1E"
    MouseArea { anchors.fill: parent; onClicked: sheet.vc.send("btnCloseWithSender") }

    // The current language is the orange one.
    component LanguageButton: ZButton {
        vc: sheet.vc; action: "btnLanguageWithSender"
        width: column.width; height: 50; radius: 25
        color: ui.selected ? "#FF7A1A" : "#EFEDE8"
        textColor: ui.selected ? "white" : "#1C1C1E"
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
            ZLabel { vc: sheet.vc; outlet: "lblTitle"; width: parent.width; fontName: "GeneralSans-Bold"; pointSize: 18; color: "#1C1C1E" }
            LanguageButton { outlet: "btnSystemLanguage" }
            LanguageButton { outlet: "btnEnglish" }
            LanguageButton { outlet: "btnGerman" }
            ZButton { vc: sheet.vc; outlet: "btnClose"; action: "btnCloseWithSender"; width: parent.width; height: 44; color: "transparent" }
        }
    }
}
