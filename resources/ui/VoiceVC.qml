import QtQuick

// The voice picker: a list of the twelve voices, Next, and the microphone panel when access is missing.
Rectangle {
    id: screen
    required property var vc
    readonly property var o: vc.outlets
    anchors.fill: parent
    color: "#F6F4EF"
    Component.onCompleted: vc.layoutSubviews()

    ZButton {
        id: back
        vc: screen.vc; outlet: "btnBack"; action: "btnBackAction"
        color: "transparent"
        width: 44; height: 44
        anchors { left: parent.left; leftMargin: 8; top: parent.top; topMargin: 48 }
        Image { anchors.centerIn: parent; source: "../images/ic_back.png"; width: 24; height: 24; sourceSize: Qt.size(72, 72) }
    }
    ZLabel {
        vc: screen.vc; outlet: "chooseVoiceLbl"
        fontName: "GeneralSans-Bold"; pointSize: 28; color: "#1C1C1E"
        wrapMode: Text.NoWrap
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 16
        height: 40
        verticalAlignment: Text.AlignVCenter
        anchors { left: back.right; leftMargin: 4; right: parent.right; rightMargin: 20; verticalCenter: back.verticalCenter }
    }

    ListView {
        id: list
        readonly property var ui: screen.o.voiceTblView
        readonly property var vc: screen.vc
        readonly property string outlet: "voiceTblView"
        // Tab reaches the voices; the arrows move among them and Enter or Space picks one.
        activeFocusOnTab: true; keyNavigationEnabled: true; highlightFollowsCurrentItem: true
        highlight: SelectionRing { view: list }
        Keys.onReturnPressed: screen.vc.select("voiceTblView", currentIndex)
        Keys.onSpacePressed: screen.vc.select("voiceTblView", currentIndex)
        anchors { left: parent.left; right: parent.right; top: back.bottom; topMargin: 8; bottom: next.top; bottomMargin: 12
                  leftMargin: 16; rightMargin: 16 }
        topMargin: 20
        clip: true
        spacing: ui.minimumLineSpacing
        model: ui.numberOfItems
        onWidthChanged: screen.o.voiceTblView.width = width
        Component.onCompleted: screen.o.voiceTblView.width = width

        Connections {
            target: list.ui
            function onReloadCountChanged() {
                const keep = list.contentY
                list.model = 0
                list.model = Qt.binding(function() { return list.ui.numberOfItems })
                list.contentY = keep
            }
        }

        delegate: Loader {
            required property int index
            width: list.width
            height: list.ui.itemHeight
            Component.onCompleted: {
                const cell = screen.vc.cell("voiceTblView", index)
                if (cell)
                    setSource(cell.className + ".qml", { vc: cell })
            }
            MouseArea { anchors.fill: parent; onClicked: screen.vc.select("voiceTblView", index) }
        }
    }

    ZButton {
        id: next
        vc: screen.vc; outlet: "btnNext"; action: "btnNextAction"
        color: "#FF7A1A"; radius: 28; textColor: "white"; pointSize: 18
        height: 56
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 24; bottomMargin: 34 }
    }

    ZView {
        vc: screen.vc; outlet: "viewMicrophone"
        color: "white"
        radius: 24
        border.color: "#E3DFD6"; border.width: 1
        height: micColumn.height + 40
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16; bottomMargin: 30 }
        Column {
            id: micColumn
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 20 }
            spacing: 14
            ZLabel {
                vc: screen.vc; outlet: "lblYourMicrophone"
                pointSize: 16; color: "#1C1C1E"
                width: parent.width - 40
                horizontalAlignment: Text.AlignHCenter
                anchors.horizontalCenter: parent.horizontalCenter
            }
            ZButton {
                vc: screen.vc; outlet: "btnOkay"; action: "btnMicrophoneOkay"
                color: "#FF7A1A"; radius: 24; textColor: "white"
                width: parent.width; height: 50
            }
        }
        Image {
            source: "../images/ic_close.png"
            width: 32; height: 32; fillMode: Image.Pad
            sourceSize: Qt.size(20, 20)
            anchors { right: parent.right; top: parent.top; margins: 8 }
            ZTapArea { vc: screen.vc; action: "btnMicrophoneClose"; anchors.fill: parent }
        }
    }
}
