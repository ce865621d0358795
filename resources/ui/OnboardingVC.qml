import QtQuick

// The five feature pages: a swipeable strip of texts over a changing picture.
Rectangle {
    id: screen
    required property var vc
    readonly property var o: vc.outlets
    readonly property var faces: ({ "ic_onboarding_1": "🤪", "ic_onboarding_2": "🎨", "ic_onboarding_3": "🎤",
                                     "ic_onboarding_4": "🎬", "ic_onboarding_5": "📤" })
    anchors.fill: parent
    color: "#F6F4EF"
    Component.onCompleted: vc.layoutSubviews()

    OnboardingBackdrop {
        anchors.fill: parent
        emoji: screen.faces[screen.o.imgBackground.image.replace(/^.*\//, "").replace(".png", "")] || "🤪"
        Behavior on emoji { SequentialAnimation {
            NumberAnimation { target: screen; property: "opacity"; to: 0.85; duration: screen.o.imgBackground.transitionDuration * 500 }
            PropertyAction {}
            NumberAnimation { target: screen; property: "opacity"; to: 1; duration: screen.o.imgBackground.transitionDuration * 500 }
        } }
    }

    ListView {
        id: pages
        anchors { left: parent.left; right: parent.right; bottom: control.top; bottomMargin: screen.o.cnBottomOfDesc.constant }
        height: 150
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 300
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: screen.o.collOnboarding.numberOfItems
        currentIndex: screen.o.pageControl.currentPage
        onWidthChanged: screen.o.collOnboarding.width = width
        onMovementEnded: screen.vc.send("scrollViewDidEndDecelerating", "", indexAt(contentX + width / 2, height / 2))
        delegate: Loader {
            required property int index
            width: pages.width
            height: pages.height
            Component.onCompleted: {
                const cell = screen.vc.cell("collOnboarding", index)
                if (cell)
                    setSource(cell.className + ".qml", { vc: cell })
            }
        }
    }

    Item {
        id: control
        readonly property var ui: screen.o.pageControl
        anchors { left: parent.left; right: parent.right; bottom: button.top; bottomMargin: 24 }
        height: 8
        onWidthChanged: ui.boundsWidth = width
        Component.onCompleted: ui.boundsWidth = width
        Repeater {
            model: control.ui.subviewsChanged >= 0 ? screen.vc.subviews("pageControl") : []
            delegate: Rectangle {
                required property var modelData
                x: modelData.translationX
                width: 14; height: 8
                radius: modelData.cornerRadius
                color: modelData.backgroundColor
            }
        }
    }

    ZButton {
        id: button
        vc: screen.vc; outlet: "btnNext"; action: "btnNextClicked"
        color: "#FF7A1A"; radius: 28; textColor: "white"; pointSize: 18
        height: 56
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 24; bottomMargin: 34 }
    }
}
