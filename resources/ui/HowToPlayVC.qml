import QtQuick

// How to make a video, in five steps.
Rectangle {
    id: screen
    required property var vc
    readonly property var o: vc.outlets
    anchors.fill: parent
    // The stack's bar, with the title and the close button, shows through above the content.
    color: "transparent"
    Rectangle { anchors { fill: parent; topMargin: screen.o.cnTopOfSteps.constant - 8 } color: "#F6F4EF" }
    Component.onCompleted: vc.layoutSubviews()
    // Short windows get tighter cards, so all five steps show without scrolling.
    readonly property bool compact: height < 700
    readonly property real padding: compact ? 8 : 12

    Flickable {
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: screen.o.cnTopOfSteps.constant; bottom: button.top; bottomMargin: screen.o.cnTopOfGotIt.constant / 2 }
        contentHeight: steps.height + 20
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: steps
            x: 16; width: parent.width - 32; spacing: screen.compact ? 6 : 12
            Repeater {
                model: [["1", "lblStepOneTitle", "lblStepOneDesc"], ["2", "lblStepTwoTitle", "lblStepTwoDesc"],
                        ["3", "lblStepThreeTitle", "lblStepThreeDesc"], ["4", "lblStepFourTitle", "lblStepFourDesc"],
                        ["5", "lblStepFiveTitle", "lblStepFiveDesc"]]
                delegate: Rectangle {
                    required property var modelData
                    width: steps.width; height: texts.height + 2 * screen.padding; radius: 16; color: "white"; border.color: "#E3DFD6"
                    Rectangle {
                        id: number
                        width: screen.compact ? 24 : 32; height: width; radius: width / 2; color: "#FF7A1A"
                        x: screen.padding; y: screen.padding
                        Text { anchors.centerIn: parent; text: modelData[0]; color: "white"; font: screen.vc.font("GeneralSans-Bold", screen.compact ? 13 : 16) }
                    }
                    Column {
                        id: texts
                        anchors { left: number.right; leftMargin: screen.padding; right: parent.right; rightMargin: screen.padding; top: parent.top; topMargin: screen.padding }
                        spacing: screen.compact ? 2 : 4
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
        height: screen.compact ? 48 : 56
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 24; bottomMargin: screen.o.cnBottomOfGotIt.constant }
    }
}
