/*
 * Plays lists of frames against a running clock. Init turns the frame times into end times counted
 * from the start of the animation. Play picks an animation, shows its first frame and resets the
 * clock. Update feeds game time to PlayFrame, which compares the clock with those end times and
 * passes the next sprite to Show. Init has to run before playback and again after a list changes.
 */
#include "game/ui/SpriteAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"

#include <stdexcept>

// Playback state, managerAni and OnChangeSprite keep their defaults, so a copy does not report to
// the original's listener; Awake finds its own Animator.
SpriteAnimation::SpriteAnimation(const SpriteAnimation& other)
    : eng::Component(other),
      rendererType(other.rendererType),
      spriteRenderer(other.spriteRenderer),
      uiImg(other.uiImg),
      UINativeSize(other.UINativeSize),
      infos(other.infos),
      OnAwakePlayAniName(other.OnAwakePlayAniName),
      IsRandomPlayer(other.IsRandomPlayer) {}

void SpriteAnimation::RemapReferences(const eng::ObjectRemap& remap) {
  remap.Remap(spriteRenderer);
  remap.Remap(uiImg);
}

void SpriteAnimation::Awake() {
  managerAni = GetComponent<eng::Animator>();
  Init();
}

void SpriteAnimation::OnEnable() {
  Play(OnAwakePlayAniName);
  // Turns the clock on even when Play had no frame to show; without a current animation PlayFrame
  // just adds up time.
  isPlay = true;
}

void SpriteAnimation::Update() { PlayFrame(static_cast<float>(eng::Engine::Get().DeltaTime()), nullptr); }

void SpriteAnimation::Init() {
  for (AnimationInfo& info : infos) {
    info.TotalPlayTime = 0.f;
    for (AniSpriteInfo& frame : info.list) {
      info.TotalPlayTime += frame.frameTime;
      // Frames of 0.1, 0.1 and 0.2 s get end times of 0.1, 0.2 and 0.4, with a total of 0.4.
      frame.sectionTime = info.TotalPlayTime;
    }
  }
}

SpriteAnimation::AnimationInfo* SpriteAnimation::Find(const std::string& aniName) {
  for (AnimationInfo& info : infos)
    if (info.aniName == aniName) return &info;
  return nullptr;
}

const SpriteAnimation::AnimationInfo* SpriteAnimation::CurrentInfo() const {
  return curInfo >= 0 && curInfo < static_cast<int>(infos.size()) ? &infos[static_cast<size_t>(curInfo)] : nullptr;
}

void SpriteAnimation::Show(const eng::SpritePtr& sprite, bool fit) {
  if (rendererType == RendererType::UI) {
    eng::Image* image = uiImg.TryGet();
    if (!image) return;
    image->SetSprite(sprite);
    if (!fit || !sprite) return;
    if (UINativeSize) image->SetNativeSize();
    eng::RectTransform& rt = image->GetRectTransform();
    const eng::Canvas* canvas = image->GetCanvas();
    const float referencePpu = canvas ? canvas->ReferencePixelsPerUnit() : 100.f;
    const float imagePpu = sprite->pixelsPerUnit / referencePpu;
    const eng::Vector2 size = rt.SizeDelta();
    const eng::Vector2 pivotPixels = sprite->pivot * sprite->size;
    // pivotPixels is in sprite pixels, so the rect size is scaled to pixels before dividing. With
    // pivot pixel 100, width 100 and imagePpu 2, the pivot is 100 / (100 * 2) = 0.5. A zero size
    // or scale would divide by zero.
    if (size.x != 0.f && size.y != 0.f && imagePpu != 0.f)
      rt.SetPivot({pivotPixels.x / (size.x * imagePpu), pivotPixels.y / (size.y * imagePpu)});
    rt.SetAnchoredPosition({0.f, 0.f});
  } else if (eng::SpriteRenderer* renderer = spriteRenderer.TryGet()) {
    renderer->SetSprite(sprite);
  }
}

void SpriteAnimation::Play(const std::string& aniName) {
  // An unknown name leaves the current animation and frame in place, but the index and clock below
  // still restart.
  if (AnimationInfo* info = Find(aniName)) {
    curInfo = static_cast<int>(info - infos.data());
    if (!info->list.empty()) {
      curSpriteInfo = info->list.front();
      Show(curSpriteInfo->sprite, true);
    }
  }
  playListSpriteIdx = 0;
  deltaTime = 0.f;
  isPlay = curSpriteInfo.has_value();
}

void SpriteAnimation::PlayFrame(float timeDelta, const std::function<void()>& OnLoopComplete) {
  if (!isPlay) return;
  const AnimationInfo* info = CurrentInfo();
  if (!info) {
    deltaTime += timeDelta;
    return;
  }
  // Tested before the frame step, so a long delta can skip the remaining frames. timeDelta is
  // added last, so this sees time from earlier calls.
  if (deltaTime > info->TotalPlayTime) {
    if (OnLoopComplete) {
      OnLoopComplete();
      isPlay = false;
    } else if (info->loop) {
      if (IsRandomPlayer && eng::Random::Range(0, 100) < RANDOM_SWITCH_PERCENT) {
        Play(RANDOM_ANI_NAME);
        return;
      }
      if (!info->list.empty()) {
        curSpriteInfo = info->list.front();
        Show(curSpriteInfo->sprite, false);
        if (OnChangeSprite) OnChangeSprite(curSpriteInfo->sprite);
      }
      playListSpriteIdx = 0;
      // Carries the overshoot into the next loop: a total of 0.3 and a clock of 0.32 leave 0.02.
      deltaTime -= info->TotalPlayTime;
    } else if (!info->nextAniName.empty()) {
      Play(info->nextAniName);
    }
    // Without a loop or a follow-up the clock stays past the total, so later calls end here and
    // the last frame holds.
    return;
  }
  if (curSpriteInfo && deltaTime > curSpriteInfo->sectionTime) {
    ++playListSpriteIdx;
    if (playListSpriteIdx >= static_cast<int>(info->list.size())) return;
    curSpriteInfo = info->list[static_cast<size_t>(playListSpriteIdx)];
    Show(curSpriteInfo->sprite, false);
    if (OnChangeSprite) OnChangeSprite(curSpriteInfo->sprite);
  }
  deltaTime += timeDelta;
}

void SpriteAnimation::SetFever(bool value) {
  IsRandomPlayer = !value;
  // OnEnable plays this name too, so the choice survives disabling and enabling the object.
  OnAwakePlayAniName = value ? "Idle_2" : "Idle_1";
  Play(OnAwakePlayAniName);
}

void SpriteAnimation::SetForceAniName(const std::string& aniName) {
  OnAwakePlayAniName = aniName;
  IsRandomPlayer = false;
}

void SpriteAnimation::SetSprite(const std::string& aniName, const std::vector<eng::SpritePtr>& sprites) {
  AnimationInfo* info = Find(aniName);
  if (!info) return;
  for (const eng::SpritePtr& sprite : sprites) {
    AniSpriteInfo frame;
    frame.sprite = sprite;
    info->list.push_back(std::move(frame));
  }
  // New frames have a sectionTime of 0 until this recomputes the end times.
  Init();
}

void SpriteAnimation::StopFirstSprite(const std::string& aniName) {
  if (AnimationInfo* info = Find(aniName); info && !info->list.empty()) curSpriteInfo = info->list.front();
  // Halts the frames: PlayFrame only adds up time until Play finds a named animation again.
  curInfo = -1;
}

float SpriteAnimation::GetAniPlayTime(const std::string& aniName) const {
  for (const AnimationInfo& info : infos) {
    if (info.aniName != aniName) continue;
    float total = 0.f;
    for (const AniSpriteInfo& frame : info.list) total += frame.frameTime;
    return total;
  }
  throw std::invalid_argument("[SpriteAnimation] " + GetGameObject().Name() + " has no animation named '" + aniName +
                              "'");
}

std::string SpriteAnimation::GetFirstAniName() const { return infos.empty() ? std::string() : infos.front().aniName; }

void SpriteAnimation::ShowAni() {
  if (eng::Animator* animator = managerAni.TryGet()) animator->Play("Show", 0.0);
}
