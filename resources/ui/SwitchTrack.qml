import QtQuick

// How every on/off switch looks: the app's orange when on.
Rectangle {
    property bool on: false
    width: 51
    height: 31
    radius: height / 2
    color: on ? "#FF7A1A" : "#D8D4CB"
    Behavior on color { ColorAnimation { duration: 150 } }

    Rectangle {
        width: parent.height - 4; height: width; radius: width / 2
        color: "white"
        y: 2
        x: parent.on ? parent.width - width - 2 : 2
        Behavior on x { NumberAnimation { duration: 150 } }
    }
}
