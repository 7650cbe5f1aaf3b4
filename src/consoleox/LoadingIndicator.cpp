#include "consoleox/LoadingIndicator.h"

#include "util/GameVariables.h"

namespace {

// The parts are drawn inside the indicator's own placement: at its origin.
CoordFrame origin() { return CoordFrame(0.0f, 0.0f, 0.0f, math::Vector(1, 0, 0), math::Vector(0, 0, 1)); }

} // namespace

LoadingIndicator::LoadingIndicator(Color background, Color frame, Color spare)
    : mOrnament(new Ornamentation), mLabel(new Label("Loading...", Label::CenterX | Label::CenterZ, frame)),
      mBackground(background), mFrame(frame), mSpare(spare)
{
}

void LoadingIndicator::setAlpha(float alpha)
{
    ConsoleComponent::setAlpha(alpha);
    mLabel->setAlpha(alpha);
    mOrnament->setAlpha(alpha);
}

void LoadingIndicator::layout()
{
    mOrnament->setPosition(origin());
    mOrnament->addRect(0.0f, 0.0f, getWidth(), getHeight(), mBackground, nullptr, 1.0f, 1.0f);
    mLabel->setSize(getWidth(), getHeight());
    mLabel->setPosition(origin());
    mNeedsLayout = false;
}

void LoadingIndicator::drawSelf()
{
    static const HashedName areLoading("areLoading");
    bool loading = false;
    // Start-up sets the variable; until then nothing is loading.
    if (!GameVariables::findBool(areLoading, loading) || !loading)
        return;
    if (mNeedsLayout)
        layout();
    // The background first, so that the frame and the text lie on it.
    mOrnament->draw();
    drawBorder(mFrame, 5);
    mLabel->setColor(mFrame);
    mLabel->draw();
}
