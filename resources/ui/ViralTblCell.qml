import QtQuick

// A reason of step 7: drawn like an option, without a choice.
WhyYouLearningTblCell {}
