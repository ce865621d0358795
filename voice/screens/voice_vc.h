#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shell/making_flow_screen.h"
#include "ui/collection_view.h"

namespace zanvio {

class AudioPlayer;

// Told about each voice the user picks.
class VoiceVCDelegate {
public:
    virtual ~VoiceVCDelegate() = default;
    virtual void didSelectVoice(const std::shared_ptr<AudioEffectMaster>& voice) = 0;
};

// A row of the voice list: icon, name and play/pause mark on a rounded background.
class ChooseVoiceTblCell : public ui::CollectionViewCell {
public:
    ChooseVoiceTblCell();
    ZANVIO_OUTLET(ui::View, selectionView);
    ZANVIO_OUTLET(ui::ImageView, icons);
    ZANVIO_OUTLET(ui::Label, voiceNameLbl);
    ZANVIO_OUTLET(ui::ImageView, playPauseImg);
    ZANVIO_OUTLET(ui::Button, playPauseBtn);
};

// The voice picker: twelve voices with icons, a sample on tap, and on to the capture screen.
class VoiceVC : public MakingFlowScreen, public ui::CollectionViewDataSource {
public:
    VoiceVC();
    ~VoiceVC() override;

    std::shared_ptr<AudioEffectMaster> selectedVoice;
    std::optional<int> selectedIndex;
    std::unique_ptr<AudioPlayer> player;
    std::weak_ptr<VoiceVCDelegate> delegate;

    // One row per voice, as a single-column list.
    ZANVIO_OUTLET(ui::CollectionView, voiceTblView);
    ZANVIO_OUTLET(ui::Label, chooseVoiceLbl);
    ZANVIO_OUTLET(ui::Button, btnNext);
    ZANVIO_OUTLET(ui::Button, btnBack);
    ZANVIO_OUTLET(ui::View, viewMicrophone);
    ZANVIO_OUTLET(ui::Label, lblYourMicrophone);
    ZANVIO_OUTLET(ui::Button, btnOkay);

    void btnNextAction();
    void btnBackAction();
    void btnMicrophoneOkay();
    void btnMicrophoneClose();

    int numberOfItems(ui::CollectionView& collectionView) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collectionView, int item) override;
    ImageSize sizeForItem(ui::CollectionView& collectionView, int item) override;
    void didSelectItem(ui::CollectionView& collectionView, int item) override;

protected:
    void viewDidLoad() override;

private:
    void playSample(const std::string& voiceName);
};

}  // namespace zanvio
