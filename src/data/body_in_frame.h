#pragma once

// The HTML export's body flag, CORVAL.INI [Settings] BodyInFrame: the framed export leaves
// the body elements out of its pages when it is 1. Read once, when the frame opens.
namespace corvalle {

void readBodyInFrame();
int bodyInFrame();

} // namespace corvalle
