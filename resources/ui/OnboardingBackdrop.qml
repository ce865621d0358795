import QtQuick

// The warm picture behind the first-run screens: a gradient and a big drawn face.
Rectangle {
    property string emoji: "🤪"
    gradient: Gradient {
        GradientStop { position: 0.0; color: "#FFB36B" }
        GradientStop { position: 0.55; color: "#FF7A1A" }
        GradientStop { position: 1.0; color: "#F6F4EF" }
    }
    Text {
        text: parent.emoji
        font.pixelSize: Math.min(parent.width * 0.5, 200)
        anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: parent.height * 0.12 }
    }
}
