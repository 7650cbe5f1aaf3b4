#include "consoleox/TutorialStateMachine.h"

TutorialStateMachine& TutorialStateMachine::getInstance()
{
    static TutorialStateMachine machine;
    return machine;
}
