import QtQuick

// The views a screen added to an outlet at run time, each placed by its frame, or filling the
// outlet when it has none. A view with its own interface file comes with its own bridge.
Repeater {
    id: added
    required property var vc
    required property string outlet
    // What a blur overlay copies.
    property Item behind: null

    model: vc.outlets[outlet].subviewsChanged >= 0 ? vc.subviews(outlet) : []
    delegate: Loader {
        required property var modelData
        readonly property bool ownFile: modelData.className !== undefined
        readonly property var geometry: ownFile ? modelData.outlets.view : modelData
        readonly property bool placed: geometry.frameWidth > 0
        x: placed ? geometry.frameX : 0
        y: placed ? geometry.frameY : 0
        width: placed ? geometry.frameWidth : parent.width
        height: placed ? geometry.frameHeight : parent.height
        Component.onCompleted: {
            if (ownFile)
                setSource(modelData.className + ".qml", { vc: modelData })
            else if (added.behind)
                setSource(modelData.kind + ".qml", { ui: modelData, behind: added.behind })
            else
                setSource(modelData.kind + ".qml", { ui: modelData })
        }
    }
}
