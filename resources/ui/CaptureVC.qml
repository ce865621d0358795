import QtQuick

// The capture screen: the live picture under a top bar, side controls, the record button with its
// timer, and the progress overlay with the turning loader while the movie is made.
Rectangle {
    id: screen
    required property var vc
    readonly property var o: vc.outlets
    anchors.fill: parent
    color: "black"
    enabled: o.view.userInteractionEnabled
    Component.onCompleted: vc.layoutSubviews()

    ZView {
        vc: screen.vc; outlet: "gpuContainerView"
        color: "black"
        anchors { left: parent.left; right: parent.right; top: topBar.bottom; bottom: parent.bottom }
        ZView {
            vc: screen.vc; outlet: "gpuVideoContainerView"
            color: "transparent"
            anchors.fill: parent
            clip: true
            LiveFrameView {
                objectName: "gpuPreviewView"
                ui: screen.o.gpuPreviewView
                anchors.fill: parent
            }
        }
    }

    Rectangle {
        id: topBar
        color: "#1C1C1E"
        height: screen.o.heightOfNavigationBar.constant
        anchors { left: parent.left; right: parent.right; top: parent.top }
        Row {
            anchors { left: parent.left; leftMargin: 8; bottom: parent.bottom; bottomMargin: 8 }
            ZButton { vc: screen.vc; outlet: "btnBack"; action: "btnBack"; color: "transparent"; iconSize: 40; width: 44; height: 44 }
        }
        Row {
            anchors { right: parent.right; rightMargin: 8; bottom: parent.bottom; bottomMargin: 8 }
            spacing: 6
            ZButton { vc: screen.vc; outlet: "btnFlash"; action: "btnFlashActionHandle"; color: "transparent"; iconSize: 40; width: 44; height: 44 }
            ZButton { vc: screen.vc; outlet: "btnFlipCamera"; action: "btnFlipCamera"; color: "transparent"; iconSize: 40; width: 44; height: 44 }
            ZButton { vc: screen.vc; outlet: "btnSettings"; action: "btnSettings"; color: "transparent"; iconSize: 40; width: 44; height: 44 }
        }
    }

    ZView {
        vc: screen.vc; outlet: "viewTimer"
        color: "#991C1C1E"
        radius: 16
        width: timerRow.width + 28; height: 32
        anchors { horizontalCenter: parent.horizontalCenter; top: topBar.bottom; topMargin: 14 }
        Row {
            id: timerRow
            anchors.centerIn: parent
            spacing: 8
            Rectangle { width: 10; height: 10; radius: 5; color: "#F23B2E"; anchors.verticalCenter: parent.verticalCenter }
            ZLabel {
                vc: screen.vc; outlet: "lblTimer"
                fontName: "GeneralSans-Semibold"; pointSize: 16; color: "white"
                wrapMode: Text.NoWrap
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    ZView {
        vc: screen.vc; outlet: "sideControlerContainerView"
        color: "transparent"
        width: 52; height: sideColumn.height
        anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
        Column {
            id: sideColumn
            spacing: 14
            ZButton { vc: screen.vc; outlet: "btnFaceFilter"; action: "btnFilterActionHandle"; color: "transparent"; iconSize: 44; width: 52; height: 52 }
            ZButton { vc: screen.vc; outlet: "btnCameraEffect"; action: "btnEffectActionHandle"; color: "transparent"; iconSize: 44; width: 52; height: 52 }
            ZButton { vc: screen.vc; outlet: "btnAudio"; action: "btnSoundActionHandle"; color: "transparent"; iconSize: 44; width: 52; height: 52 }
            ZButton { vc: screen.vc; outlet: "btnAdd"; action: "btnAdd"; color: "transparent"; iconSize: 44; width: 52; height: 52 }
        }
    }

    ZButton {
        vc: screen.vc; outlet: "btnCameraRecord"; action: "btnRecordActionHandle"
        // Gone while the movie is made: there is nothing to press until it is done.
        visible: !screen.o.btnCameraRecord.hidden && screen.o.visualProgressViewContainer.hidden
        color: "transparent"; iconSize: 80
        width: 88; height: 88
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 36 }
    }

    // The selection grid covers the preview and its controls while it is open.
    ZView {
        vc: screen.vc; outlet: "collectionContainerView"
        color: "#1C1C1E"
        anchors { left: parent.left; right: parent.right; top: topBar.bottom; bottom: parent.bottom }
        MouseArea { anchors.fill: parent }
        ScrollView {
            objectName: "cameraFilterScrollView"
            vc: screen.vc; outlet: "cameraFilterScrollView"
            anchors { left: parent.left; right: parent.right; top: parent.top; bottom: pages.top; bottomMargin: 6 }
        }
        PageControl {
            id: pages
            ui: screen.o.pageIndicator
            maximumWidth: parent.width - 40
            anchors { horizontalCenter: parent.horizontalCenter; bottom: closeGrid.top; bottomMargin: 12 }
        }
        ZButton {
            id: closeGrid
            vc: screen.vc; outlet: "btnCloseGrid"; action: "btnCloseGrid"
            color: "#3A3A3C"; radius: 22; textColor: "white"; pointSize: 16
            width: Math.max(140, implicitWidth); height: 44
            anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 24 }
        }
    }

    ZView {
        vc: screen.vc; outlet: "visualProgressViewContainer"
        color: "#B3F6F4EF"
        anchors.fill: parent
        MouseArea { anchors.fill: parent }
        // The loader: 62 x 62 points in the middle, the inner circle 34 x 34 inside it.
        Item {
            width: 62; height: 62
            anchors.centerIn: parent
            RotatingView { ui: screen.o.outerCircle; anchors.fill: parent; sourceSize: Qt.size(186, 186) }
            RotatingView { ui: screen.o.innerCircle; width: 34; height: 34; anchors.centerIn: parent; sourceSize: Qt.size(102, 102) }
        }
        ZLabel {
            vc: screen.vc; outlet: "lblMakingVideo"
            fontName: "GeneralSans-Semibold"; pointSize: 17; color: "#1C1C1E"
            width: parent.width - 48
            horizontalAlignment: Text.AlignHCenter
            anchors { horizontalCenter: parent.horizontalCenter; top: parent.verticalCenter; topMargin: 52 }
        }
    }

    // A short notice over everything (the camera went away, there is no microphone).
    ZView {
        vc: screen.vc; outlet: "viewNotice"
        color: "#CC1C1C1E"
        radius: 12
        width: Math.min(parent.width - 40, noticeLabel.implicitWidth + 28); height: noticeLabel.height + 20
        anchors { horizontalCenter: parent.horizontalCenter; top: topBar.bottom; topMargin: 56 }
        ZLabel {
            id: noticeLabel
            vc: screen.vc; outlet: "lblNotice"
            fontName: "GeneralSans-Semibold"; pointSize: 15; color: "white"
            horizontalAlignment: Text.AlignHCenter
            width: Math.min(implicitWidth, screen.width - 68)
            anchors.centerIn: parent
        }
    }
}
