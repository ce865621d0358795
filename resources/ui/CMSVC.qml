import QtQuick

// A legal page, drawn from the bundled page as rich text.
Rectangle {
    id: screen
    required property var vc
    readonly property var o: vc.outlets
    anchors.fill: parent
    // The stack's bar, with the title and the close button, shows through above the content.
    color: "transparent"
    Rectangle { anchors { fill: parent; topMargin: 116 } color: "#F6F4EF" }
    Component.onCompleted: vc.layoutSubviews()

    Flickable {
        anchors { fill: parent; topMargin: 124 }
        contentHeight: page.height + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Text {
            id: page
            x: 20; width: parent.width - 40
            text: screen.o.webViewCMSContent.html
            textFormat: Text.RichText
            wrapMode: Text.WordWrap
            color: "#1C1C1E"
            font: screen.vc.font("GeneralSans-Regular", 15)
        }
    }
    ZActivityIndicator { vc: screen.vc; outlet: "activityLoader"; anchors.centerIn: parent }
}
