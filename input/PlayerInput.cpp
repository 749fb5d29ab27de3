/*
 * Builds an action asset from embedded JSON and keeps its bindings in step with a shared set of
 * overrides. Construction and assignment both run Build, which creates the asset, caches pointers
 * to its two maps and their actions and applies the overrides, and then FollowOverrides, which
 * listens for later changes. Each object has its own asset and its own listener, and the
 * destructor takes the listener off again. The Player and UI views register callback objects
 * through the action_callbacks helpers, with one Subscribe per map deciding which action calls
 * which method.
 */
#include "input/PlayerInput.h"

#include "input/BindingOverrides.h"

#include <algorithm>

#include "host/input/ActionMapService.h"
#include "input/ActionCallbacks.h"

// Two maps, Player with nine actions and UI with twelve, and five control schemes. Build and the
// scheme accessors find them by these exact names, so a rename here needs the same change there. A
// row with isComposite true names no key of its own: the rows after it with isPartOfComposite true
// supply its directions, as WASD does for Move with two keys per direction, so they must stay
// right behind it. A binding's groups refer to the bindingGroup of the schemes it belongs to.
const char* const PlayerInput::kJson = R"json({
  "name": "PlayerInput",
  "maps": [
    {
      "name": "Player", "id": "b0b9f093-e6c5-5df5-b556-448a76b5f35b",
      "actions": [
        {"name": "Move", "type": "Value", "id": "f54ae1a2-d448-59d2-8d9f-9a35e33be846", "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": true},
        {"name": "Look", "type": "Value", "id": "ad9db20b-e1a0-5a73-91b9-75a7d97203e8", "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": true},
        {"name": "Attack", "type": "Button", "id": "3c59a858-616d-530b-93f0-fdb10d112296", "expectedControlType": "", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "Interact", "type": "Button", "id": "593c6f99-abe0-542e-986b-94f7a3c53a3e", "expectedControlType": "Button", "processors": "", "interactions": "Hold", "initialStateCheck": false},
        {"name": "Crouch", "type": "Button", "id": "35be2082-1534-557a-b10b-9d198a74ea09", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "Jump", "type": "Button", "id": "e1e014cb-7484-566c-9f9c-16098999c051", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "Previous", "type": "Button", "id": "93590323-10c1-5c3f-a49e-396f550b9b4e", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "Next", "type": "Button", "id": "8bcd8457-7c50-51a1-9c27-b4fab9fcf00e", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "Sprint", "type": "Button", "id": "896a01eb-655c-59e5-803f-d06112b258eb", "expectedControlType": "", "processors": "", "interactions": "", "initialStateCheck": false}
      ],
      "bindings": [
        {"name": "", "id": "483e045b-1faf-57c5-b575-9d715239cc10", "path": "<Gamepad>/leftStick", "interactions": "", "processors": "", "groups": ";Gamepad", "action": "Move", "isComposite": false, "isPartOfComposite": false},
        {"name": "WASD", "id": "707a6287-a46f-5d80-af85-a4f7b33c225b", "path": "Dpad", "interactions": "", "processors": "", "groups": "", "action": "Move", "isComposite": true, "isPartOfComposite": false},
        {"name": "up", "id": "4407d086-d4bd-5007-941e-9aa2370fe22e", "path": "<Keyboard>/w", "interactions": "", "processors": "", "groups": ";Keyboard&Mouse", "action": "Move", "isComposite": false, "isPartOfComposite": true},
        {"name": "up", "id": "7d49c9db-f60f-5d78-a84e-244cd9eb9a23", "path": "<Keyboard>/upArrow", "interactions": "", "processors": "", "groups": ";Keyboard&Mouse", "action": "Move", "isComposite": false, "isPartOfComposite": true},
        {"name": "down", "id": "b7aeaec3-aa43-56c7-bf1c-fb1ac9909951", "path": "<Keyboard>/s", "interactions": "", "processors": "", "groups": ";Keyboard&Mouse", "action": "Move", "isComposite": false, "isPartOfComposite": true},
        {"name": "down", "id": "c9bce83d-2768-5bc0-b6fb-d05603c43b56", "path": "<Keyboard>/downArrow", "interactions": "", "processors": "", "groups": ";Keyboard&Mouse", "action": "Move", "isComposite": false, "isPartOfComposite": true},
        {"name": "left", "id": "6366c707-d00e-5151-8339-c721225c57a2", "path": "<Keyboard>/a", "interactions": "", "processors": "", "groups": ";Keyboard&Mouse", "action": "Move", "isComposite": false, "isPartOfComposite": true},
        {"name": "left", "id": "b58cc9d3-5587-50dc-b728-86a53f31c39a", "path": "<Keyboard>/leftArrow", "interactions": "", "processors": "", "groups": ";Keyboard&Mouse", "action": "Move", "isComposite": false, "isPartOfComposite": true},
        {"name": "right", "id": "2fbe49cd-702b-5c17-a9b0-f15d4783adac", "path": "<Keyboard>/d", "interactions": "", "processors": "", "groups": ";Keyboard&Mouse", "action": "Move", "isComposite": false, "isPartOfComposite": true},
        {"name": "right", "id": "46d721b4-b17b-5102-b377-21e06961a9f3", "path": "<Keyboard>/rightArrow", "interactions": "", "processors": "", "groups": ";Keyboard&Mouse", "action": "Move", "isComposite": false, "isPartOfComposite": true},
        {"name": "", "id": "399f3daf-e144-599e-8fe1-f3868d1b9cb9", "path": "<XRController>/{Primary2DAxis}", "interactions": "", "processors": "", "groups": "XR", "action": "Move", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "002852cb-7e20-54ad-9646-27211fad3d06", "path": "<Joystick>/stick", "interactions": "", "processors": "", "groups": "Joystick", "action": "Move", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "ecc78887-89be-5e9e-97b8-07f9de21eb4f", "path": "<Gamepad>/rightStick", "interactions": "", "processors": "", "groups": ";Gamepad", "action": "Look", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "1655afca-bfe8-5d67-a1f9-8707379ab6aa", "path": "<Pointer>/delta", "interactions": "", "processors": "", "groups": ";Keyboard&Mouse;Touch", "action": "Look", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "b85a28fa-9008-53a6-96a7-c8268cbf8662", "path": "<Joystick>/{Hatswitch}", "interactions": "", "processors": "", "groups": "Joystick", "action": "Look", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "7db48903-77b5-5135-a63f-23365590b51e", "path": "<Gamepad>/buttonWest", "interactions": "", "processors": "", "groups": ";Gamepad", "action": "Attack", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "2886a15a-1b9c-5a33-ac42-d83d599ab762", "path": "<Mouse>/leftButton", "interactions": "", "processors": "", "groups": ";Keyboard&Mouse", "action": "Attack", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "4b14713f-40c8-52dd-bf18-e15f83852f20", "path": "<Touchscreen>/primaryTouch/tap", "interactions": "", "processors": "", "groups": ";Touch", "action": "Attack", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "6573c52c-2247-5455-a7ef-0cfc71225a02", "path": "<Joystick>/trigger", "interactions": "", "processors": "", "groups": "Joystick", "action": "Attack", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "68348026-d287-5eca-b7ba-21bcb5f59897", "path": "<XRController>/{PrimaryAction}", "interactions": "", "processors": "", "groups": "XR", "action": "Attack", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "f8f2117b-8703-5b4f-9dee-73d9496a1a64", "path": "<Keyboard>/enter", "interactions": "", "processors": "", "groups": "Keyboard&Mouse", "action": "Attack", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "2a11bc62-3664-5e9a-b623-3a1f8724ac2e", "path": "<Keyboard>/2", "interactions": "", "processors": "", "groups": "Keyboard&Mouse", "action": "Next", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "6468d6f3-341a-5bd8-8c3c-fc37b63acb09", "path": "<Gamepad>/dpad/right", "interactions": "", "processors": "", "groups": "Gamepad", "action": "Next", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "692b1ab2-326e-5453-bb60-e2740a0684c2", "path": "<Keyboard>/leftShift", "interactions": "", "processors": "", "groups": "Keyboard&Mouse", "action": "Sprint", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "0c762879-a3cb-5e89-bc69-a8435ae62241", "path": "<Gamepad>/leftStickPress", "interactions": "", "processors": "", "groups": "Gamepad", "action": "Sprint", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "760e571f-8f99-55be-a840-2e94d738922d", "path": "<XRController>/trigger", "interactions": "", "processors": "", "groups": "XR", "action": "Sprint", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "9f33b820-c8d5-5a76-ae5d-76b9e129a758", "path": "<Keyboard>/space", "interactions": "", "processors": "", "groups": "Keyboard&Mouse", "action": "Jump", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "f024a816-ed48-515c-a7ff-cd373a328ea3", "path": "<Gamepad>/buttonSouth", "interactions": "", "processors": "", "groups": "Gamepad", "action": "Jump", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "74b9fe05-b484-5537-b98f-54a09022cd55", "path": "<XRController>/secondaryButton", "interactions": "", "processors": "", "groups": "XR", "action": "Jump", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "253579b2-b22e-5c1e-b293-c38bef62a18e", "path": "<Keyboard>/1", "interactions": "", "processors": "", "groups": "Keyboard&Mouse", "action": "Previous", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "d21d6602-60bb-5e33-9535-7b3fd6322288", "path": "<Gamepad>/dpad/left", "interactions": "", "processors": "", "groups": "Gamepad", "action": "Previous", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "d5c51a6c-f405-5751-918f-d0b0bcdef7a1", "path": "<Keyboard>/e", "interactions": "", "processors": "", "groups": "Keyboard&Mouse", "action": "Interact", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "f874a324-0545-57d3-bdaa-25db23417c39", "path": "<Gamepad>/buttonNorth", "interactions": "", "processors": "", "groups": "Gamepad", "action": "Interact", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "d8c969bd-c146-52ce-8f64-a158e23408e3", "path": "<Gamepad>/buttonEast", "interactions": "", "processors": "", "groups": "Gamepad", "action": "Crouch", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "31852bec-d1a3-5696-bf6d-831bd55c2573", "path": "<Keyboard>/c", "interactions": "", "processors": "", "groups": "Keyboard&Mouse", "action": "Crouch", "isComposite": false, "isPartOfComposite": false}
      ]
    },
    {
      "name": "UI", "id": "83797b66-95fc-51f2-8443-da3088f87960",
      "actions": [
        {"name": "Navigate", "type": "PassThrough", "id": "15e3cbfd-4b1c-5e60-84ff-f76a60932373", "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "Submit", "type": "Button", "id": "9f13253d-4df8-5770-aa23-83bde7ee382f", "expectedControlType": "", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "Cancel", "type": "Button", "id": "43fa52f0-11c9-59b5-b789-cc8dbcb82d9f", "expectedControlType": "", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "Point", "type": "PassThrough", "id": "360a8ef7-68dc-579b-b475-9b24ff08e5d5", "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": true},
        {"name": "Click", "type": "PassThrough", "id": "c857d8ff-425c-53ec-b404-f5ffcbc93b1d", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": true},
        {"name": "RightClick", "type": "PassThrough", "id": "3059036f-e378-5dd3-a814-4569dd8f041b", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "MiddleClick", "type": "PassThrough", "id": "9bc83bc3-0414-5940-b1d5-23eb261b04b2", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "ScrollWheel", "type": "PassThrough", "id": "7a3bf4f6-70c5-53f4-9e75-b73e9f88b2fa", "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "TrackedDevicePosition", "type": "PassThrough", "id": "15b72710-bdb9-5eac-bcfc-307bf5494b7b", "expectedControlType": "Vector3", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "TrackedDeviceOrientation", "type": "PassThrough", "id": "2f26b1f5-7d25-5e5c-835d-408a1f7f4ba3", "expectedControlType": "Quaternion", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "Escape", "type": "Button", "id": "83a8fb2f-e0e2-5a53-8485-a95c416c8262", "expectedControlType": "", "processors": "", "interactions": "", "initialStateCheck": false},
        {"name": "Objectives", "type": "Button", "id": "e6cfc6d5-6642-5aa8-bc85-ba9185e54cd9", "expectedControlType": "", "processors": "", "interactions": "", "initialStateCheck": false}
      ],
      "bindings": [
        {"name": "Gamepad", "id": "af49c180-8bdc-5b03-bd33-fbc98b3bb6d4", "path": "2DVector", "interactions": "", "processors": "", "groups": "", "action": "Navigate", "isComposite": true, "isPartOfComposite": false},
        {"name": "up", "id": "b562876e-5b18-57e4-971f-8bcc55e35bb3", "path": "<Gamepad>/leftStick/up", "interactions": "", "processors": "", "groups": ";Gamepad", "action": "Navigate", "isComposite": false, "isPartOfComposite": true},
        {"name": "up", "id": "282132d5-8583-56f4-9b0a-0a71fcb1f4a1", "path": "<Gamepad>/rightStick/up", "interactions": "", "processors": "", "groups": ";Gamepad", "action": "Navigate", "isComposite": false, "isPartOfComposite": true},
        {"name": "down", "id": "0c0906f9-c609-57ff-9982-0b0e98fec745", "path": "<Gamepad>/leftStick/down", "interactions": "", "processors": "", "groups": ";Gamepad", "action": "Navigate", "isComposite": false, "isPartOfComposite": true},
        {"name": "down", "id": "3c3f3f32-c6f2-5aa9-a48a-76f187c56948", "path": "<Gamepad>/rightStick/down", "interactions": "", "processors": "", "groups": ";Gamepad", "action": "Navigate", "isComposite": false, "isPartOfComposite": true},
        {"name": "left", "id": "aaafafaf-3a7e-51e2-9484-dc5498d84373", "path": "<Gamepad>/leftStick/left", "interactions": "", "processors": "", "groups": ";Gamepad", "action": "Navigate", "isComposite": false, "isPartOfComposite": true},
        {"name": "left", "id": "29a88609-2509-5d91-bce8-e48ff1e4e561", "path": "<Gamepad>/rightStick/left", "interactions": "", "processors": "", "groups": ";Gamepad", "action": "Navigate", "isComposite": false, "isPartOfComposite": true},
        {"name": "right", "id": "ba82976c-be7e-5ccb-823c-ffd7c459db77", "path": "<Gamepad>/leftStick/right", "interactions": "", "processors": "", "groups": ";Gamepad", "action": "Navigate", "isComposite": false, "isPartOfComposite": true},
        {"name": "right", "id": "ef85bfe1-382a-5c6f-9d4d-dd40b266d690", "path": "<Gamepad>/rightStick/right", "interactions": "", "processors": "", "groups": ";Gamepad", "action": "Navigate", "isComposite": false, "isPartOfComposite": true},
        {"name": "", "id": "f7f78334-eeb9-5846-a155-5c7d73bd442b", "path": "<Gamepad>/dpad", "interactions": "", "processors": "", "groups": ";Gamepad", "action": "Navigate", "isComposite": false, "isPartOfComposite": false},
        {"name": "Joystick", "id": "2fce8842-5d4b-57f5-8ed5-edc516775065", "path": "2DVector", "interactions": "", "processors": "", "groups": "", "action": "Navigate", "isComposite": true, "isPartOfComposite": false},
        {"name": "up", "id": "90da0e70-8002-584a-bc6d-59fc1fdfdc1c", "path": "<Joystick>/stick/up", "interactions": "", "processors": "", "groups": "Joystick", "action": "Navigate", "isComposite": false, "isPartOfComposite": true},
        {"name": "down", "id": "0e8c5ee3-cd1b-5069-a80e-943ad2d9bae4", "path": "<Joystick>/stick/down", "interactions": "", "processors": "", "groups": "Joystick", "action": "Navigate", "isComposite": false, "isPartOfComposite": true},
        {"name": "left", "id": "ccf1a6fe-3034-52e6-81f0-9d582b0f668e", "path": "<Joystick>/stick/left", "interactions": "", "processors": "", "groups": "Joystick", "action": "Navigate", "isComposite": false, "isPartOfComposite": true},
        {"name": "right", "id": "4ac0587d-beb6-5b28-ba0b-d8a3a7701291", "path": "<Joystick>/stick/right", "interactions": "", "processors": "", "groups": "Joystick", "action": "Navigate", "isComposite": false, "isPartOfComposite": true},
        {"name": "Keyboard", "id": "e54d12eb-9021-50a8-ae4c-ed1e158b9ed2", "path": "2DVector", "interactions": "", "processors": "", "groups": "", "action": "Navigate", "isComposite": true, "isPartOfComposite": false},
        {"name": "up", "id": "8d78f984-9dac-5ff3-b7d3-5e92771f899b", "path": "<Keyboard>/w", "interactions": "", "processors": "", "groups": "Keyboard&Mouse", "action": "Navigate", "isComposite": false, "isPartOfComposite": true},
        {"name": "up", "id": "20089acb-576a-57ff-99a6-b301c04c2dbb", "path": "<Keyboard>/upArrow", "interactions": "", "processors": "", "groups": "Keyboard&Mouse", "action": "Navigate", "isComposite": false, "isPartOfComposite": true},
        {"name": "down", "id": "c544280a-9105-5944-a1f8-3b6dbdfb5e0d", "path": "<Keyboard>/s", "interactions": "", "processors": "", "groups": "Keyboard&Mouse", "action": "Navigate", "isComposite": false, "isPartOfComposite": true},
        {"name": "down", "id": "aa314e6d-adc3-5915-87a4-ca4c18e6050b", "path": "<Keyboard>/downArrow", "interactions": "", "processors": "", "groups": "Keyboard&Mouse", "action": "Navigate", "isComposite": false, "isPartOfComposite": true},
        {"name": "left", "id": "6ebd8ef7-f660-568a-98c3-1f6900e312f0", "path": "<Keyboard>/a", "interactions": "", "processors": "", "groups": "Keyboard&Mouse", "action": "Navigate", "isComposite": false, "isPartOfComposite": true},
        {"name": "left", "id": "d634d1c0-609c-5245-b96f-7e51f310fa32", "path": "<Keyboard>/leftArrow", "interactions": "", "processors": "", "groups": "Keyboard&Mouse", "action": "Navigate", "isComposite": false, "isPartOfComposite": true},
        {"name": "right", "id": "b36d7dfa-ffd9-5f06-93f5-b5116899bb05", "path": "<Keyboard>/d", "interactions": "", "processors": "", "groups": "Keyboard&Mouse", "action": "Navigate", "isComposite": false, "isPartOfComposite": true},
        {"name": "right", "id": "a547ae0e-337e-5ead-ab58-1967793c798b", "path": "<Keyboard>/rightArrow", "interactions": "", "processors": "", "groups": "Keyboard&Mouse", "action": "Navigate", "isComposite": false, "isPartOfComposite": true},
        {"name": "", "id": "9edb673e-9b59-54ef-a008-268d8f0aa618", "path": "*/{Submit}", "interactions": "", "processors": "", "groups": "Keyboard&Mouse;Gamepad;Touch;Joystick;XR", "action": "Submit", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "bfd19a3e-4c34-5381-827b-d8991851e643", "path": "*/{Cancel}", "interactions": "", "processors": "", "groups": "Keyboard&Mouse;Gamepad;Touch;Joystick;XR", "action": "Cancel", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "5a6f68e6-9c7b-5592-8894-e42d611b9557", "path": "<Mouse>/position", "interactions": "", "processors": "", "groups": "Keyboard&Mouse", "action": "Point", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "e488d926-5f18-50d8-ac86-3569cf8e3515", "path": "<Pen>/position", "interactions": "", "processors": "", "groups": "Keyboard&Mouse", "action": "Point", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "9390c54f-06a7-54e2-9684-1c568aeeeed7", "path": "<Touchscreen>/touch*/position", "interactions": "", "processors": "", "groups": "Touch", "action": "Point", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "78d889f9-3949-5dd2-8eeb-c7e7e2296051", "path": "<Mouse>/leftButton", "interactions": "", "processors": "", "groups": ";Keyboard&Mouse", "action": "Click", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "242f3e7f-9de0-5fc6-b0a0-626081f1b153", "path": "<Pen>/tip", "interactions": "", "processors": "", "groups": ";Keyboard&Mouse", "action": "Click", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "1eaff76c-16f2-5f5b-abcf-c9936103a5d1", "path": "<Touchscreen>/touch*/press", "interactions": "", "processors": "", "groups": "Touch", "action": "Click", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "dae1efd6-2e4c-5246-b0cb-b6cc5e197117", "path": "<XRController>/trigger", "interactions": "", "processors": "", "groups": "XR", "action": "Click", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "63a434d7-bf26-5e02-816f-5e773b258a10", "path": "<Mouse>/scroll", "interactions": "", "processors": "", "groups": ";Keyboard&Mouse", "action": "ScrollWheel", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "742d963a-8cec-5f49-8c96-c38869386603", "path": "<Mouse>/rightButton", "interactions": "", "processors": "", "groups": "Keyboard&Mouse", "action": "RightClick", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "2cfb51e6-e157-57f1-9bae-cfc1706b8d60", "path": "<Mouse>/middleButton", "interactions": "", "processors": "", "groups": "Keyboard&Mouse", "action": "MiddleClick", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "28efa247-ec49-5314-a095-e6cebf1a1ac2", "path": "<XRController>/devicePosition", "interactions": "", "processors": "", "groups": "XR", "action": "TrackedDevicePosition", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "7d6686d4-9afe-5f1f-be37-e43892b17334", "path": "<XRController>/deviceRotation", "interactions": "", "processors": "", "groups": "XR", "action": "TrackedDeviceOrientation", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "8bf4be5b-eeb0-50fc-8997-2182123a8033", "path": "<Keyboard>/escape", "interactions": "", "processors": "", "groups": "", "action": "Escape", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "id": "369b2fb7-9e9b-5e8e-b099-17e494a1d5c1", "path": "<Keyboard>/q", "interactions": "", "processors": "", "groups": ";Keyboard&Mouse", "action": "Objectives", "isComposite": false, "isPartOfComposite": false}
      ]
    }
  ],
  "controlSchemes": [
    {"name": "Keyboard&Mouse", "bindingGroup": "Keyboard&Mouse", "devices": [{"devicePath": "<Keyboard>", "isOptional": false, "isOR": false}, {"devicePath": "<Mouse>", "isOptional": false, "isOR": false}]},
    {"name": "Gamepad", "bindingGroup": "Gamepad", "devices": [{"devicePath": "<Gamepad>", "isOptional": false, "isOR": false}]},
    {"name": "Touch", "bindingGroup": "Touch", "devices": [{"devicePath": "<Touchscreen>", "isOptional": false, "isOR": false}]},
    {"name": "Joystick", "bindingGroup": "Joystick", "devices": [{"devicePath": "<Joystick>", "isOptional": false, "isOR": false}]},
    {"name": "XR", "bindingGroup": "XR", "devices": [{"devicePath": "<XRController>", "isOptional": false, "isOR": false}]}
  ]
})json";

// Both arguments are kept as plain pointers and not owned. The overrides must outlive this object,
// because its destructor calls Remove on them. A null overrides leaves the bindings of kJson as
// they are.
PlayerInput::PlayerInput(host::ActionMapService* service, BindingOverrides* overrides)
    : service_(service), overrides_(overrides) {
  // The order matters if Build throws on a missing name: the destructor does not run for an object
  // whose constructor failed, so a listener added earlier would stay in the list with a pointer to
  // a dead object.
  Build();
  FollowOverrides();
}

// A copy shares only the service and the overrides with its source. It parses the JSON again and
// listens for itself, because the source's listener updates the source's asset alone. Registered
// callbacks and settings made on the source's asset are not carried over.
PlayerInput::PlayerInput(const PlayerInput& other) : service_(other.service_), overrides_(other.overrides_) {
  Build();
  FollowOverrides();
}

// Build has already applied the current overrides, so this covers changes from now on. Call it
// once per LeaveOverrides: a second Add would overwrite the stored id and put the first listener
// out of reach.
void PlayerInput::FollowOverrides() {
  if (!overrides_) return;
  // The lambda holds this object's address, which is why copies need a listener of their own and
  // the destructor has to remove this one. The returned id is the only handle for doing so.
  overridesHandler_ = overrides_->changed.Add([this] { ApplyOverrides(); });
}

void PlayerInput::LeaveOverrides() {
  // An id of 0 means no listener, so a second call in a row does nothing. The id belongs to the
  // list that gave it out, and overrides_ must therefore still point to that list's owner here.
  if (overrides_ && overridesHandler_) overrides_->changed.Remove(overridesHandler_);
  overridesHandler_ = 0;
}

// Runs at the end of Build and again on each change notice. The static asset is parsed on the
// first call in the program and then shared by all PlayerInput objects. It has to keep the
// built-in bindings, since a change written to it would become the default for all of them.
void PlayerInput::ApplyOverrides() {
  // The bindings as built in, to put back what an earlier list moved.
  static const std::unique_ptr<host::InputActionAsset> builtIn = host::InputActionAsset::FromJson(kJson, "PlayerInput");
  // The second asset lets a newer list undo an older one: if Jump was moved off Space and the next
  // list leaves Jump out, Space is found in builtIn and put back. With no asset or no overrides,
  // nothing is changed.
  if (asset && overrides_) overrides_->ApplyTo(*asset, *builtIn);
}

// Ends like a new copy of other, but at the same address. The order to keep is: drop what belongs
// to the old asset, leave the old overrides, take the new pointers, build, follow. Pointers and
// references into the old asset must not be used afterwards.
PlayerInput& PlayerInput::operator=(const PlayerInput& other) {
  if (this == &other) return *this;
  // These lists record who is hooked to the old asset's actions. Left in place, they would name
  // instances that the new actions do not call, and a later SetCallbacks would try to unhook them
  // there. Callback objects have to be added again after an assignment.
  m_PlayerActionsCallbackInterfaces.clear();
  m_UIActionsCallbackInterfaces.clear();
  // Back to the not-looked-up mark, so the next scheme accessor searches the new asset and does
  // not reuse an index found in the old one.
  m_KeyboardMouseSchemeIndex = m_GamepadSchemeIndex = m_TouchSchemeIndex = m_JoystickSchemeIndex = m_XRSchemeIndex = -1;
  service_ = other.service_;
  // Has to come before overrides_ changes: the listener sits in the old object's list, and with
  // the new pointer Remove would go to the wrong one.
  LeaveOverrides();
  overrides_ = other.overrides_;
  Build();
  FollowOverrides();
  return *this;
}

// The listener captured this object, so it has to be gone before the members are; otherwise the
// next change would call ApplyOverrides on freed memory.
PlayerInput::~PlayerInput() { LeaveOverrides(); }

// The cached pointers refer into the asset and own nothing, so each one has to be fetched again
// whenever the asset is replaced. A new action needs its line here as well as one in Subscribe.
// The true argument makes a missing name throw here, so that no null pointer waits for its first
// use.
void PlayerInput::Build() {
  asset = host::InputActionAsset::FromJson(kJson, "PlayerInput", service_);
  // Player
  m_Player = asset->FindActionMap("Player", true);
  // Looked up in its map and not in the whole asset, so the name has to be unique only within
  // Player.
  m_Player_Move = m_Player->FindAction("Move", true);
  m_Player_Look = m_Player->FindAction("Look", true);
  m_Player_Attack = m_Player->FindAction("Attack", true);
  m_Player_Interact = m_Player->FindAction("Interact", true);
  m_Player_Crouch = m_Player->FindAction("Crouch", true);
  m_Player_Jump = m_Player->FindAction("Jump", true);
  m_Player_Previous = m_Player->FindAction("Previous", true);
  m_Player_Next = m_Player->FindAction("Next", true);
  m_Player_Sprint = m_Player->FindAction("Sprint", true);
  // UI
  m_UI = asset->FindActionMap("UI", true);
  // Each of these lines goes through m_UI, which therefore has to be set first. Being in a map of
  // their own, the UI actions can be enabled apart from the Player ones.
  m_UI_Navigate = m_UI->FindAction("Navigate", true);
  m_UI_Submit = m_UI->FindAction("Submit", true);
  m_UI_Cancel = m_UI->FindAction("Cancel", true);
  m_UI_Point = m_UI->FindAction("Point", true);
  m_UI_Click = m_UI->FindAction("Click", true);
  m_UI_RightClick = m_UI->FindAction("RightClick", true);
  m_UI_MiddleClick = m_UI->FindAction("MiddleClick", true);
  m_UI_ScrollWheel = m_UI->FindAction("ScrollWheel", true);
  m_UI_TrackedDevicePosition = m_UI->FindAction("TrackedDevicePosition", true);
  m_UI_TrackedDeviceOrientation = m_UI->FindAction("TrackedDeviceOrientation", true);
  m_UI_Escape = m_UI->FindAction("Escape", true);
  m_UI_Objectives = m_UI->FindAction("Objectives", true);
  // Has to follow the creation of the asset: a fresh one carries the bindings of kJson, and
  // without this call changed keys would be ignored until the overrides next changed.
  ApplyOverrides();
}

// Shared by the five scheme accessors. Each passes its own cache member by reference, so the
// result of the search is written back into the object although the method is const. The returned
// reference points into the asset and must not be kept across an assignment.
const host::InputControlScheme& PlayerInput::Scheme(int& index, std::string_view name) const {
  // -1 means not looked up yet. If the schemes keep the order of kJson, the first GamepadScheme
  // call changes m_GamepadSchemeIndex from -1 to 1, and later calls skip the search.
  if (index == -1) index = asset->FindControlSchemeIndex(name);
  // If the search leaves -1, the next call searches again and throws again. The name is copied
  // into a std::string so that it can be joined to the text with +.
  if (index < 0) throw host::InputActionAssetError("PlayerInput: no control scheme '" + std::string(name) + "'");
  // The cast relies on the test above: -1 as a size_t would be the largest value there is, far
  // outside the vector.
  return asset->ControlSchemes()[static_cast<size_t>(index)];
}

const host::InputControlScheme& PlayerInput::KeyboardMouseScheme() const {
  return Scheme(m_KeyboardMouseSchemeIndex, "Keyboard&Mouse");
}
const host::InputControlScheme& PlayerInput::GamepadScheme() const { return Scheme(m_GamepadSchemeIndex, "Gamepad"); }
const host::InputControlScheme& PlayerInput::TouchScheme() const { return Scheme(m_TouchSchemeIndex, "Touch"); }
// Each accessor has to pass the index member that matches its name: two sharing one would both
// return whichever scheme was looked up first.
const host::InputControlScheme& PlayerInput::JoystickScheme() const {
  return Scheme(m_JoystickSchemeIndex, "Joystick");
}
const host::InputControlScheme& PlayerInput::XRScheme() const { return Scheme(m_XRSchemeIndex, "XR"); }

using action_callbacks::AddInterface;
using action_callbacks::HookPhases;
using action_callbacks::RemoveInterface;

// One list serves for hooking and unhooking: add is passed through to HookPhases, so what went on
// with true comes off with false by the very same pairs. An action missing here is never reported
// to callback objects, though it can still be polled, as Inputs does with Attack.
void PlayerInput::PlayerActions::Subscribe(IPlayerActions* instance, bool add) {
  // Fixes instance and add for the lines below, which leaves only the action and its method to
  // state. It captures by reference because it is used only before Subscribe returns.
  auto hook = [&](host::InputAction& action, void (IPlayerActions::*method)(const CallbackContext&)) {
    HookPhases(action, instance, method, add);
  };
  // A two-axis value fed by sticks, an XR controller axis and a composite of WASD and the arrow
  // keys, so a handler should read a vector and not test for a press.
  hook(Move(), &IPlayerActions::OnMove);
  // Fed by stick positions and by <Pointer>/delta, which are different kinds of value: a stick
  // holds its deflection, while a delta is movement. Code that uses Look has to allow for both.
  hook(Look(), &IPlayerActions::OnLook);
  // The left mouse button is also bound to Click in the UI map, so one press reaches both actions
  // while both maps are enabled.
  hook(Attack(), &IPlayerActions::OnAttack);
  // The one Player action with an interaction, Hold, so its phases depend on how long the key
  // stays down and not on the press alone.
  hook(Interact(), &IPlayerActions::OnInteract);
  hook(Crouch(), &IPlayerActions::OnCrouch);
  hook(Jump(), &IPlayerActions::OnJump);
  // Previous takes the d-pad's left and Next its right, while the whole d-pad also drives Navigate
  // in the UI map, so with both maps enabled one press acts in both.
  hook(Previous(), &IPlayerActions::OnPrevious);
  hook(Next(), &IPlayerActions::OnNext);
  hook(Sprint(), &IPlayerActions::OnSprint);
}

// The helper gets the live list and a lambda that does the hooking, so Subscribe stays free of
// bookkeeping. Outside code has to come through here, or the instance would be missing from the
// list by which SetCallbacks clears. The instance is not owned and must be removed before it is
// destroyed.
void PlayerInput::PlayerActions::AddCallbacks(IPlayerActions* instance) {
  AddInterface(wrapper_->m_PlayerActionsCallbackInterfaces, instance,
               [this](IPlayerActions* i, bool add) { Subscribe(i, add); });
}

void PlayerInput::PlayerActions::RemoveCallbacks(IPlayerActions* instance) {
  RemoveInterface(wrapper_->m_PlayerActionsCallbackInterfaces, instance,
                  [this](IPlayerActions* i, bool add) { Subscribe(i, add); });
}

// Replaces the registered objects by one. With A and B registered, SetCallbacks(C) calls
// RemoveCallbacks(A), RemoveCallbacks(B) and then AddCallbacks(C). An instance that was registered
// already is taken off first and then added again.
void PlayerInput::PlayerActions::SetCallbacks(IPlayerActions* instance) {
  // A copy, because RemoveCallbacks hands the member list to a helper that may erase from it,
  // which would invalidate the iterators of a loop over that list.
  auto list = wrapper_->m_PlayerActionsCallbackInterfaces;
  for (auto* registered : list) RemoveCallbacks(registered);
  AddCallbacks(instance);
}

// Works as in the Player view, for the twelve UI actions. The handlers share one signature, so the
// compiler cannot notice two swapped methods; each line has to be checked by eye when one is
// added.
void PlayerInput::UIActions::Subscribe(IUIActions* instance, bool add) {
  auto hook = [&](host::InputAction& action, void (IUIActions::*method)(const CallbackContext&)) {
    HookPhases(action, instance, method, add);
  };
  // Three 2DVector composites, for gamepad, joystick and keyboard, and the d-pad as a whole feed
  // this action. WASD and the arrows are bound to Move as well, and reach both actions while both
  // maps are enabled.
  hook(Navigate(), &IUIActions::OnNavigate);
  hook(Submit(), &IUIActions::OnSubmit);
  hook(Cancel(), &IUIActions::OnCancel);
  hook(Point(), &IUIActions::OnPoint);
  hook(Click(), &IUIActions::OnClick);
  hook(RightClick(), &IUIActions::OnRightClick);
  hook(MiddleClick(), &IUIActions::OnMiddleClick);
  hook(ScrollWheel(), &IUIActions::OnScrollWheel);
  // This action and the orientation have XR bindings only, so without an XR controller the
  // built-in bindings give their handlers nothing.
  hook(TrackedDevicePosition(), &IUIActions::OnTrackedDevicePosition);
  hook(TrackedDeviceOrientation(), &IUIActions::OnTrackedDeviceOrientation);
  hook(Escape(), &IUIActions::OnEscape);
  // Built in on the keyboard's Q alone. Inputs polls this action and Escape and turns their
  // presses into static events, so removing either one affects that component too.
  hook(Objectives(), &IUIActions::OnObjectives);
}

// Uses the UI list, which is separate from the Player one, so an object that implements both
// interfaces has to be added to each view.
void PlayerInput::UIActions::AddCallbacks(IUIActions* instance) {
  AddInterface(wrapper_->m_UIActionsCallbackInterfaces, instance,
               [this](IUIActions* i, bool add) { Subscribe(i, add); });
}

void PlayerInput::UIActions::RemoveCallbacks(IUIActions* instance) {
  RemoveInterface(wrapper_->m_UIActionsCallbackInterfaces, instance,
                  [this](IUIActions* i, bool add) { Subscribe(i, add); });
}

// Leaves Player registrations alone. On a new object the list is empty, the loop does nothing and
// the call amounts to AddCallbacks.
void PlayerInput::UIActions::SetCallbacks(IUIActions* instance) {
  auto list = wrapper_->m_UIActionsCallbackInterfaces;
  for (auto* registered : list) RemoveCallbacks(registered);
  AddCallbacks(instance);
}
