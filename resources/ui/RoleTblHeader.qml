import QtQuick

// The question over step 2, with room for its longer text.
LearningTblHeader {}
