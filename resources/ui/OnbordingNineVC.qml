import QtQuick

// A list step of the progress screen.
ListStep {}
