import QtQuick
import QtQuick.Window

// The phone-sized portrait window; screens are added to screenLayer by the window host.
Window {
    width: 390
    height: 844
    minimumWidth: 320
    minimumHeight: 568
    visible: true
    title: "Zanvio"
    color: "#F6F4EF"

    Item {
        id: screenLayer
        objectName: "screenLayer"
        anchors.fill: parent
    }
}
