import QtQuick

// The settings screen.
Rectangle {
    id: screen
    required property var vc
    anchors.fill: parent
    color: "#F6F4EF"
    Component.onCompleted: vc.layoutSubviews()

    Item {
        id: back
        width: 44; height: 44
        anchors { left: parent.left; leftMargin: 8; top: parent.top; topMargin: 44 }
        Image { anchors.centerIn: parent; source: "../images/ic_back.png"; width: 24; height: 24 }
        ZTapArea { vc: screen.vc; action: "btnBack"; anchors.fill: parent }
    }
    ZLabel {
        id: header
        vc: screen.vc; outlet: "lblSettings"
        fontName: "GeneralSans-Bold"; pointSize: 32; color: "#1C1C1E"
        anchors { left: parent.left; leftMargin: 20; right: parent.right; top: back.bottom; topMargin: 4 }
    }
    Flickable {
        anchors { left: parent.left; right: parent.right; top: header.bottom; topMargin: 16; bottom: parent.bottom }
        contentHeight: boxes.height + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: boxes
            x: 16; width: parent.width - 32; spacing: 16
            SettingsBox {
                vc: screen.vc; outlet: "firstView"
                SettingsRow { vc: screen.vc; icon: "⚙️"; label: "lblGeneral"; button: "btnGeneral"; action: "btnProfileOptionsClickedWithSender" }
                SettingsRow { vc: screen.vc; icon: "⭐"; label: "lblRateApp"; button: "btnRateApp"; action: "btnProfileOptionsClickedWithSender" }
            }
            SettingsBox {
                vc: screen.vc; outlet: "secondView"
                SettingsRow { vc: screen.vc; icon: "📤"; label: "lblShare"; button: "btnShare"; action: "btnProfileOptionsClickedWithSender" }
                SettingsRow { vc: screen.vc; icon: "🌐"; label: "lblLanguageChange"; button: "btnLanguage"; action: "btnProfileOptionsClickedWithSender" }
            }
            SettingsBox {
                vc: screen.vc; outlet: "secondView"
                SettingsRow { vc: screen.vc; icon: "❓"; plainText: screen.vc.outlets.btnHowToUse.title; button: "btnHowToUse"; action: "btnProfileOptionsClickedWithSender" }
                SettingsRow { vc: screen.vc; icon: "ℹ️"; plainText: screen.vc.outlets.btnDisclaimer.title; button: "btnDisclaimer"; action: "btnProfileOptionsClickedWithSender" }
            }
        }
    }
}
