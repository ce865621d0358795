import QtQuick

// A row of a list step: the option in a rounded box whose border and text show the choice.
Item {
    id: cell
    required property var vc
    readonly property var o: vc.outlets
    opacity: o.contentView.alpha
    Behavior on opacity {
        NumberAnimation { duration: cell.o.contentView.transitionDuration * 1000; easing.type: Easing.InQuad }
    }

    Rectangle {
        anchors { fill: parent; topMargin: 5; bottomMargin: 5; leftMargin: 20; rightMargin: 20 }
        radius: 14
        color: "white"
        border.color: cell.o.viewMain.borderColor
        border.width: cell.o.viewMain.borderWidth
        ZLabel {
            vc: cell.vc; outlet: "lblText"
            fontName: "GeneralSans-Semibold"; pointSize: 16
            elide: Text.ElideRight; maximumLineCount: 2
            anchors { left: parent.left; right: parent.right; margins: 16; verticalCenter: parent.verticalCenter }
        }
    }
}
