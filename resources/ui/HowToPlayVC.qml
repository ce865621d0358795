import QtQuick

// How to make a video, in five steps.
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
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 124; bottom: button.top; bottomMargin: screen.o.cnTopOfGotIt.constant / 2 }
        contentHeight: steps.height + 20
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: steps
            x: 16; width: parent.width - 32; spacing: 12
            Repeater {
                model: [["1", "lblStepOneTitle", "lblStepOneDesc"], ["2", "lblStepTwoTitle", "lblStepTwoDesc"],
                        ["3", "lblStepThreeTitle", "lblStepThreeDesc"], ["4", "lblStepFourTitle", "lblStepFourDesc"],
                        ["5", "lblStepFiveTitle", "lblStepFiveDesc"]]
                delegate: Rectangle {
                    required property var modelData
                    width: steps.width; height: texts.height + 24; radius: 16; color: "white"; border.color: "#E3DFD6"
                    Rectangle {
                        id: number
                        width: 32; height: 32; radius: 16; color: "#FF7A1A"
                        x: 12; y: 12
                        Text { anchors.centerIn: parent; text: modelData[0]; color: "white"; font: screen.vc.font("GeneralSans-Bold", 16) }
                    }
                    Column {
                        id: texts
                        anchors { left: number.right; leftMargin: 12; right: parent.right; rightMargin: 12; top: parent.top; topMargin: 12 }
                        spacing: 4
                        ZLabel { vc: screen.vc; outlet: modelData[1]; width: parent.width; fontName: "GeneralSans-Bold"; pointSize: 17; color: "#1C1C1E" }
                        ZLabel { vc: screen.vc; outlet: modelData[2]; width: parent.width; pointSize: 14; color: "#3A3A3C" }
                    }
                }
            }
        }
    }
    ZButton {
        id: button
        vc: screen.vc; outlet: "btnGotIt"
        color: "#FF7A1A"; radius: 28; textColor: "white"; pointSize: 18
        height: 56
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 24; bottomMargin: screen.o.cnBottomOfGotIt.constant }
    }
}
