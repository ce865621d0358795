import QtQuick

// Step 8: a typed message over two bars that grow side by side.
MessageStep {
    id: step
    readonly property var o: vc.outlets
    // What the texts leave of the step's height goes to the bars and the gap under them, the bars
    // first, so the whole step shows on short windows too. The message is reserved at its full
    // length, so the bars keep their height while it is typed.
    readonly property real free: height - 40 - 4 * 14 - title.height - fullMessage.height - funnier.height
    readonly property real barsHeight: Math.max(84, Math.min(o.cnHeightOfCenterIcon.constant, free - 4))
    StepText { id: title; vc: step.vc; outlet: "lblMightMissLaugh"; fontName: "GeneralSans-Bold"; pointSize: 26 }
    Item {
        width: parent.width
        height: step.barsHeight
        Row {
            id: bars
            anchors { top: parent.top; bottom: labels.top; bottomMargin: 6; horizontalCenter: parent.horizontalCenter }
            spacing: 40
            Repeater {
                model: [{ c: "cnBeforeHeight", color: "#E3DFD6" }, { c: "cnAfterHeight", color: "#FF7A1A" }]
                delegate: Item {
                    id: bar
                    required property var modelData
                    readonly property var constraint: step.o[modelData.c]
                    width: 70; height: bars.height
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width; radius: 10
                        color: modelData.color
                        height: bar.constraint.constant
                        Behavior on height { NumberAnimation { duration: bar.constraint.transitionDuration * 1000 } }
                    }
                }
            }
            onHeightChanged: step.o.viewBars.boundsHeight = height
            Component.onCompleted: step.o.viewBars.boundsHeight = height
        }
        Row {
            id: labels
            anchors { bottom: parent.bottom; horizontalCenter: parent.horizontalCenter }
            spacing: 10
            ZLabel { vc: step.vc; outlet: "lblCreativityImpact"; width: 100; pointSize: 13; color: "#6B6B70"; horizontalAlignment: Text.AlignHCenter }
            ZLabel { vc: step.vc; outlet: "lblFunnyVideoImpact"; width: 100; pointSize: 13; color: "#6B6B70"; horizontalAlignment: Text.AlignHCenter }
        }
    }
    Item { width: 1; height: Math.max(0, Math.min(step.o.cnTopOfUpto.constant / 2, step.free - step.barsHeight)) }
    StepText {
        vc: step.vc; outlet: "lblMessage"; pointSize: 20; fontName: "GeneralSans-Semibold"; horizontalAlignment: Text.AlignHCenter
        height: Math.max(implicitHeight, fullMessage.height)
    }
    StepText { id: funnier; vc: step.vc; outlet: "lblMakeVideoFunnier"; pointSize: 15; color: "#6B6B70"; horizontalAlignment: Text.AlignHCenter }
    // The whole message, never shown, only measured.
    Item {
        visible: false
        width: parent.width
        StepText { id: fullMessage; vc: step.vc; outlet: "upTo70Per"; pointSize: 20; fontName: "GeneralSans-Semibold" }
    }
}
