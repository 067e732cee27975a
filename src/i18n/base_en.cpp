// The English base text compiled into the program. Each module adds the keys it looks up,
// under a section comment with its name; override files use the same format.
#include "i18n/i18n.hpp"

namespace i18n {

namespace {

// The text itself, as data: one entry a line.
constexpr std::string_view BASE_TEXT = R"LANG(# Kessa Zuvivaz English texts. One entry a line: key = text.
# "quoted" texts keep spaces at their ends; \n is a line break, \t a tab, \\ a backslash.

# bugreport
bugreport.report_a_problem = Report a problem
bugreport.click_the_box_to_type = Click the box to type.
bugreport.what_went_wrong_enter_new = What went wrong? Enter: new line.
bugreport.attached = Attached
bugreport.no_screenshot_yet_send_takes = No screenshot yet: Send takes one. To show something first (a tooltip, a spot), set it up behind this window, then press F12 or Shot in 3 s.
bugreport.screenshot_taken_at_f12_takes = Screenshot taken {at}. F12 takes it again.
bugreport.drag_the_title_bar_to = Drag the title bar to move this window. Only its X closes it.
bugreport.gear_bag_buffs_who_is = Gear, bag, buffs, who is near, open windows, chat and the last 300 log lines.
bugreport.send = Send
bugreport.shot_in_3_s = Shot in 3 s
bugreport.report_sent_thank_you = Report sent, thank you.
bugreport.the_report_couldn_t_be = The report couldn't be sent.
bugreport.report_saved_on_this_device = Report saved on this device, couldn't send. It goes again at the next start.
bugreport.screenshot_in_n_s = Screenshot in {n} s
bugreport.show_what_you_want_to = Show what you want to report.
bugreport.sending_the_report = Sending the report...
bugreport.sending_the_report_it_could = Sending the report (it could not be saved on this device)...

# drops
drops.inventory_is_full = Inventory is full.
drops.that_item_cannot_be_picked_up = That item cannot be picked up.
drops.zen_m = Zen {m}

# cashshop
cashshop.adds_32_slots_to_your = Adds 32 slots to your inventory. Max {BACKPACK_MAX} per character.
cashshop.adds_a_second_vault_window = Adds a second vault window of 120 slots. One per account.
cashshop.boosts_all_your_characters = Boosts all your characters:
cashshop.count_x = x{n}
cashshop.each = {each} each
cashshop.each_save = {each} each, save {save}%
cashshop.first_purchase_first_off_off = First purchase: {first_off}% off
cashshop.from_r = from {r}
cashshop.my_a = My {a}
cashshop.per_day_a_day = {per_day} a day
cashshop.per_day_a_day_save = {per_day} a day, save {save}%
cashshop.price_a_day = {price} a day
cashshop.the_shop_s_item_list = The shop's item list could not be loaded. Close the shop and open it again.

# chat
chat.args_isn_t_in_this = {args} isn't in this client's game data, so it can't be shown.
chat.global_chat_opens_at_level = Global chat opens at level {a}.
chat.macro_time = Macro Time
chat.you_can_post_again_in = You can post again in {left} s.
chatwin.add_friend = Add Friend
chatwin.all_ch = All ch.
chatwin.also_show_in_the_bottom = Also show in the bottom-left chat:
chatwin.attacker_attacked_you_you_can = {attacker} attacked you: you can hit back for {SELF_DEFENSE_SECS} s.
chatwin.channels = Channels
chatwin.chat = Chat
chatwin.chat_settings = Chat settings
chatwin.commands_can_t_be_saved = Commands can't be saved.
chatwin.commoner = Commoner
chatwin.count_new = {count} new
chatwin.defender_s_self_defence_against = {defender}'s self-defence against you ended.
chatwin.every_channel = Every channel
chatwin.friends = Friends
chatwin.global = Global
chatwin.hero = Hero
chatwin.in_this_view = " in this view"
chatwin.luck = " +Luck"
chatwin.macros_saved_delete_one_first = {MACROS} saved: delete one first.
chatwin.message = Message
chatwin.message_k = Message {k}
chatwin.murderer = Murderer
chatwin.murderer_level_2 = Murderer (level 2)
chatwin.mute = Mute
chatwin.n_killed_you = {n} killed you.
chatwin.name_is_not_in_view = {name} is not in view.
chatwin.name_picked_up_item = {name} picked up {item}.
chatwin.no_lines_with_find = No lines with "{find}".
chatwin.no_messages_with_a_find = No messages with "{a}"{find_all}.
chatwin.no_messages_yet_write_below = No messages yet. Write below to whisper {who}.
chatwin.no_posts_in_title_yet = No posts in {title} yet
chatwin.nothing_found = Nothing found
chatwin.nothing_here_yet = Nothing here yet.
chatwin.nothing_here_yet_2 = Nothing here yet
chatwin.only_the_server_posts_here = Only the server posts here.
chatwin.opacity = Opacity
chatwin.outlaw = Outlaw
chatwin.party_invite = Party Invite
chatwin.post_in_left_s = post in {left} s
chatwin.post_in_s_s = post in {s} s
chatwin.posts_here_reach_every_player = Posts here reach every player online.
chatwin.quiet_for_now_what_the = Quiet for now. What the whole server posts here shows up as it comes.
chatwin.save_changes = Save changes
chatwin.save_what_you_typed = Save what you typed
chatwin.saved_messages = Saved messages
chatwin.say_hi_to_who = Say hi to {who}
chatwin.search = Search
chatwin.search_every_channel = Search every channel
chatwin.search_title = Search {title}
chatwin.self_defence_against_attacker_ended = Self-defence against {attacker} ended.
chatwin.send = Send
chatwin.settings = Settings
chatwin.this_view = This view
chatwin.to_name = To {name}
chatwin.to_p = To {p}
chatwin.transparency = Transparency
chatwin.type_a_message_then_save = Type a message, then save it here.
chatwin.type_the_message_first_then = Type the message first, then save it.
chatwin.unmute = Unmute
chatwin.unseen_new = {unseen} new
chatwin.view = View
chatwin.whisper = Whisper
chatwin.whisper_to_p = Whisper to {p}
chatwin.whispers = Whispers
chatwin.whispers_are_only_between_you = Whispers are only between you two.
chatwin.you = You
chatwin.you_attacked_defender_defender_can = You attacked {defender}: {defender} can hit back for {SELF_DEFENSE_SECS} s.
chatwin.you_can_hit_back_name = You can hit back {name}: {secs} s
chatwin.you_can_post_again_in = You can post again in {left} s.
chatwin.you_can_post_in_global = You can post in global chat from level {POST_LEVEL}
chatwin.you_can_post_it_again = You can post it again in {n} s.
chatwin.you_died = You died.
chatwin.you_killed_n = You killed {n}.
chatwin.you_picked_up_text_luck = You picked up {text}{luck}.
chatwin.you_were_killed_by_n = You were killed by {n}.
chatwin.your_pk_status_pk = Your PK status: {pk}.

# events
events.gate_to_dizizi_kind_of = Gate to Dizizi {kind} of {owner}

# friends
friends.show_items = Show items (up to {n}): click a slot, then a bag item
friends.show_pick = Click an item in your bag to show it
friends.shown_items = Shown items: {held} of {n} still with {name}
friends.show_twice = That item is shown already.
friends.still_with = Still with {name}
friends.no_longer_with = No longer with {name}

# hud
hud.you_have_entered_name = You have entered {name}.
hud.disconnected_from_the_server_s = Disconnected from the server: {s}
hud.welcome_to_vorn_name = Welcome to Kessa Zuvivaz, {name}!
hud.v_items_c_stats_add = V: items, C: stats, add points in the character window.
hud.1_0_pick_a_skill = 1-0: pick a skill.
hud.you_died = You died.
hud.vorn_item_shop_x = Kessa Shop (X)
hud.character_c = Character (C)
hud.inventory_i_v = Inventory (I, V)
hud.friend_f = Friend (F)
hud.menu_u = Menu (U)
hud.name_lv_lv = {name} · Lv {lv}
hud.lv_lv = " Lv {lv}"
hud.life = Life
hud.mana = Mana
hud.experience = Experience
hud.ag_ag_max_ag = AG: {ag}/{max_ag}
hud.sd_sd_max_sd = SD: {sd}/{max_sd}
hud.exp_lo_hi = EXP:{lo} / {hi}
hud.summon = Summon
hud.damage = Damage
hud.defense = Defense
hud.buff_runs_out = Runs out in {left}
hud.buff_started = Started: {when}
hud.buff_started_stacked = Started: {when} (stacked {n} times)
hud.buff_ends = Ends: {when}
hud.you_are_disconnected_from_the = You are disconnected from the server.
hud.refresh = Refresh
hud.screenshot_saved_name = Screenshot saved: {name}

# items
items.vazav = Vazav
items.stat_reset = Stat Reset
items.pk_clear_scroll = PK Clear Scroll
items.charm_of_luck = Charm of Luck
items.days.one = {n} day
items.days.other = {n} days
items.golden_member_l = Golden Member ({l})
items.lucky_clover_l = Lucky Clover ({l})
items.golden_cowbell_l = Golden Cowbell ({l})
items.scroll_of_taunt_l = Scroll of Taunt ({l})

# login
login.account = Account
login.back_to_servers = Back to servers
login.cancel = Cancel
login.choose_an_account_name_and = Choose an account name and a password.
login.create_account = Create account
login.deleting = Deleting...
login.email = Email
login.enter_your_password = Enter your password.
login.exit_game = Exit game
login.first_class = First class
login.first_name = First name
login.kessa_vevidaz_a = Kessa Zuvivaz {a}
login.names_need_4_to_10 = Names need 4 to 10 letters or digits.
login.new_account = [New account]
login.page_1 = Page: 1
login.password = Password
login.pre_register_at_site = Pre-register at {SITE}.
login.refresh = Refresh
login.repeat = Repeat
login.select_server = Select server
login.server_is_back_online_click = Server is back online: click it to log in.
login.that_s_not_the_phrase = That's not the phrase: type it exactly as shown.
login.would_you_like_to_delete = Would you like to delete {name}?
login.a_character_in_a_guild = A character in a guild can't be deleted.
login.account_names_are_4_to = Account names are 4 to 10 letters or digits.
login.can_t_reach_the_server = Can't reach the server: it may be offline or restarting. Trying again...
login.commoner = (Commoner)
login.connecting = Connecting...
login.the_server_did_not_answer = No answer from the server. Try again, or cancel to pick another.
login.enter_your_account_and_password = Enter your account and password.
login.enter_your_email_like_name = Enter your email, like name@example.com.
login.enter_your_password_to_try = Enter your password to try again.
login.get_beta_access_on_discord = Not in the beta yet: press Get beta access on our Discord, then log in again.
login.kessa_vevidaz_is_updating_back = Kessa Zuvivaz is updating. Back any moment now...
login.kessa_vevidaz_is_updating_back_2 = Kessa Zuvivaz is updating. Back in about a minute...
login.kessa_vevidaz_is_updating_back_3 = Kessa Zuvivaz is updating. Back in about {left} minutes...
login.making_the_account = Making the account...
login.no_server_start_it_cd = No server. Start it: cd server && docker compose up -d
login.passwords_are_4_to_20 = Passwords are 4 to 20 characters: letters, digits and symbols.
login.prereg_not_confirmed = Not pre-registered yet: sign in at {SITE} with Google, then press Get beta access on our Discord.
login.server_update_in_n_minutes = Server update in {n} minutes.
login.the_character_is_item_blocked = The character is item blocked.
login.the_character_was_deleted = The character was deleted.
login.the_password_you_have_entered = The password you have entered is incorrect.
login.the_passwords_don_t_match = The passwords don't match.
login.to_delete_type = "To delete type "
login.your_email_and_which_class = Your email. And which class did you play first, and on which server?
login.your_last_game_is_still = Your last game is still closing on the server. Logging you in when it ends...

# mapview
mapview.ctrl_click_ping = Ctrl+click: ping
mapview.double_click_reset = Double-click: reset
mapview.drag_move = Drag: move
mapview.gate = Gate
mapview.hold_pin_remove = Hold: pin / remove
mapview.pin = Pin
mapview.pin_d_m = pin {d}m
mapview.pinch_all_the_way_out = Pinch all the way out: whole map
mapview.pinch_zoom = Pinch: zoom
mapview.ping = Ping
mapview.right_click_pin_remove = Right-click pin: remove
mapview.shift_click_pin_remove = Shift+click: pin / remove
mapview.tap_ping = Tap: ping
mapview.to_name = To {name}
mapview.wheel_zoom = Wheel: zoom

# menu
menu.3d_resolution = 3D resolution
menu.about_100_mb_off_deletes = About 100 MB. Off deletes them.
menu.area_sound = Area sound
menu.automatic_attack = Automatic attack
menu.balanced = Balanced
menu.best = Best
menu.big_item_windows_for_small = Big item windows for small screens.
menu.cancel = Cancel
menu.chat = Chat
menu.close = Close
menu.commands_and_shortcuts = Commands and shortcuts
menu.cost = Cost
menu.delete_account = Delete account
menu.delete_account_hint = Opens the page that says how to delete it.
menu.delete_account_short = Delete account
menu.display = Display
menu.download_sounds = Download sounds
menu.drink_mana = Drink mana potions
menu.drink_mana_hint = Under this much mana.
menu.drink_mana_short = Auto mana potion
menu.enhanced_effects = Enhanced effects
menu.exit_game = Exit game
menu.frame_rate = Frame rate
menu.game = Game
menu.global_chat = Global chat
menu.keep_computer_awake = Keep computer awake
menu.mana_spells = Spells
menu.map = Map
menu.master = Master
menu.max = Max
menu.min_level = Min. Level
menu.move = Move
menu.moving_back_to_character_selection = Moving back to character selection window. ({left})
menu.moving_back_to_server_selection = Moving back to server selection window. ({left})
menu.murderer_move = An outlaw cannot use the /warp command.
menu.music = Music
menu.news = News
menu.off = Off
menu.off_a_tap_buys_or = Off: a tap buys or picks up, a hold reads.
menu.on = On
menu.open = Open
menu.optimized = Optimized
menu.option = Option
menu.original = Original
menu.pad_desktop = Desktop
menu.pad_layout = iPad layout
menu.pad_layout_hint = Phone is the phone's view, larger.
menu.pad_phone = Phone
menu.pad_tablet = Tablet
menu.panel = Panel
menu.quality = Quality
menu.report_a_problem = Report a problem
menu.saver = Saver
menu.select_server = Select server
menu.shortcuts = Shortcuts
menu.show_player_names = Show player names
menu.sound = Sound
menu.sound_effects = Sound effects
menu.split = Split
menu.switch_character = Switch character
menu.tap_inspects = Tap inspects
menu.the_other_maps_download_while = The other maps download while you play (about 260 MB).\nAll the music and monster sounds too? About 100 MB more. Options can change it later.
menu.upright = Upright
menu.usage_stats = Send anonymous usage stats
menu.usage_stats_hint = How the game runs on this device, never who you are
menu.volume = Volume
menu.wheel_zoom = Wheel zoom
menu.whisper_sound = Whisper sound
menu.wiki_privacy = Wiki privacy settings
menu.wiki_privacy_hint = Choose what other players can see of your characters.
menu.wiki_privacy_short = Wiki privacy
menu.window_layout = Window layout
menu.with_sound = With sound
menu.without = Without
menu.you_cannot_move_there_now = You cannot move there now.

# npc
npc.you_re_strong_enough_on = You're strong enough on your own.

# gm
gm.only_a_game_master_can = Only a game master can open the GM console.

# guild
guild.name_score_score = {name} ( Score:{score} )
guild.enter_your_security_code_if = Enter your security code, if you set one.

# party
party.level_rest = level {rest}
party.wants_to_join_your_party = wants to join your party.
party.requests_you_to_join = requests you to join their party.
party.party_rules = Party Rules
party.zen = Zen
party.join_requests = Join requests
party.accept_requests = Auto requests
party.accept_invites = Auto invites
party.shared_equally = Shared equally
party.picker_keeps = Picker keeps
party.on = On
party.off = Off
party.ask = Ask me
party.everyone = Everyone
party.friends_guild = Friends, guild
party.join_level = Join level
party.any_level = Any
party.solo_rules_note = Your party takes these.
party.level_note = Levels apply to join requests only.
party.leader_head = Leader: {head}
party.make_leader = Make leader:
party.only_the_leader_can_change = Only the leader sets Zen and Join.
party.rules = Rules
party.marker_on = Marker on {map}
party.hp_step_0 = HP : {step}0%
party.zen_rule = Zen rule
party.join_requests_rule = Join requests rule
party.hand_on_the_lead = Hand on the lead

# cmdwin
cmdwin.alliance = Alliance
cmdwin.battle_soccer = Battle Soccer
cmdwin.buy = Buy
cmdwin.chat_lvl = {chat} (lvl {level})
cmdwin.command_window = Command Window
cmdwin.commands = Commands
cmdwin.commands_and_shortcuts = Commands and shortcuts
cmdwin.duel = Duel
cmdwin.end_rival = End Rival
cmdwin.follow = Follow
cmdwin.following = Following {name}.
cmdwin.friend = Friend
cmdwin.global_chat = Global Chat
cmdwin.gm_console = GM Console
cmdwin.guild = Guild
cmdwin.hunting_tracker = Hunting Tracker
cmdwin.look_up = Look up
cmdwin.party = Party
cmdwin.player = Player
cmdwin.request_to_join = Request to Join
cmdwin.rival = Rival
cmdwin.social = Social
cmdwin.stopped_following = Stopped following {name}.
cmdwin.target_info = Target Info
cmdwin.too_far_away = Too far away.
cmdwin.no_player_there = No player there: right-click a player next to you.
cmdwin.tools = Tools
cmdwin.trade = Trade
cmdwin.whisper = Whisper
cmdwin.wiki = Wiki
cmdwin.you_are_in_a_party = You are in a party already.

# siege
siege.withdraw_most = At most {m} zen can be taken out at once.

# duel
duel.back = The duel is over. You go back to where you stood in {s} seconds.

# player
player.turn_off_the_kessa_helper = Turn off the Kessa Helper to pass a gate.

# player_info
player_info.armor = Armor
player_info.boots = Boots
player_info.card_not_asked = Too many requests under way: the card's page was not asked. Open it again.
player_info.class_level = {class}, level {level}
player_info.commend = Commend
player_info.commend_name = Commend {name}
player_info.commended = You commended {name}: {kind}
player_info.equipment = Equipment
player_info.full_details = Full details on the wiki
player_info.gloves = Gloves
player_info.helm = Helm
player_info.join_party = Join party
player_info.k_fair = Fair trader
player_info.k_fighter = Strong fighter
player_info.k_funny = Funny
player_info.k_helpful = Helpful
player_info.k_party = Great party member
player_info.kudos_asking = Asking the wiki...
player_info.kudos_count = {kind} ({n})
player_info.kudos_hint = Yours in gold: tap one to take it back.
player_info.kudos_taken_back = You took back {kind} from {name}.
player_info.level_n = Level {level}
player_info.no_kudos = {name} doesn't take Kudos (their wiki settings).
player_info.not_sent = That didn't go through. Try again in a minute.
player_info.nothing_worn = Nothing worn
player_info.pants = Pants
player_info.pendant = Pendant
player_info.pet = Pet
player_info.player_name = Player: {name}
player_info.player_wiki = Player wiki
player_info.r_cheating = Cheating or botting
player_info.r_harassment = Harassment
player_info.r_name = Offensive name
player_info.r_scam = Scam
player_info.report = Report
player_info.report_name = Report {name}
player_info.reported = You reported {name}: {reason}
player_info.ring = Ring
player_info.shield = Shield
player_info.stall_items.one = Showcase ({n} item)
player_info.stall_items.other = Showcase ({n} items)
player_info.weapon = Weapon
player_info.why_duel_level = level 30 needed
player_info.why_in_guild = you have a guild
player_info.why_in_party = you're in a party
player_info.why_no_guild = in no guild
player_info.why_not_leader = not party leader
player_info.why_not_master = not a guild master
player_info.why_trade_level = level 6 needed
player_info.why_we_not_master = you're no master
player_info.wings = Wings

# sidebar
sidebar.hunting_tracker = Hunting Tracker
sidebar.level_level = Level {level}
sidebar.dps_now = DPS
sidebar.target_info = Target Info
sidebar.no_target = No target.
sidebar.click_a_monster = Click a monster
sidebar.to_see_it_here = to see it here.
sidebar.level_lv = Level {lv}
sidebar.of_max_hp = of {max} HP
sidebar.session = Session
sidebar.exp_gained = EXP gained
sidebar.exp_hour = EXP / hour
sidebar.kills = Kills
sidebar.to_next_level = To next level
sidebar.top_level = top level
sidebar.left = {left} left
sidebar.time_to_level = Time to level
sidebar.kills_to_level = Kills to level
sidebar.damage_dealt = Damage dealt
sidebar.dps_average = DPS average
sidebar.zen_looted = Zen looted
sidebar.zen_hour = Zen / hour
sidebar.reset = Reset

# fan
fan.tap_a_player_next_to = Tap a player next to you to ask them into your party.
fan.tap_a_player_next_to_2 = Tap a player next to you to ask for a trade.

# wiki
wiki.kessa_vevidaz_wiki = Kessa Zuvivaz Wiki
wiki.wiki_link = Wiki: {link}
wiki.wiki_what_opened = Wiki: {what} opened
wiki.letter_button = Wiki
wiki.letters = The letter
wiki.zen = Zen
wiki.gate = Gate
wiki.item = Item
wiki.name_has_no_wiki_page = {name} has no wiki page.
wiki.name_no_wiki_page = {name}: no wiki page
wiki.nothing_to_look_up_there = Nothing to look up there. Double-tap to cancel.
wiki.guild_g = Guild: {g}
wiki.no_guild = No guild
wiki.player = Player
windows.character_window = Character window
windows.equipment = Equipment
windows.trade = Trade
windows.shop = Shop

# wikisync
wikisync.shared = The wiki now knows {name}. Type the name into the field "Your character" on the wiki (https://kessazuvivaz.net/wiki) to see it there.
wikisync.failed = The wiki couldn't be told. Try again later.

# helper
helper.armour_shields = Armour & shields
helper.follow_needs_a_party_the = Follow needs a party: the helper hunts here.
helper.following_name = Following {name}.
helper.gather_needs_a_spot_away = Gather needs a spot away from town.
helper.kessa_helper_started = Kessa Helper started.
helper.kessa_helper_stopped = Kessa Helper stopped.
helper.name_died_the_helper_hunts = {name} died: the helper hunts here.
helper.name_left_the_map_the = {name} left the map: the helper hunts here.
helper.name_teleported_away_the_helper = {name} teleported away: the helper hunts here.
helper.no_arrows = No arrows: the bow skills wait.
helper.no_bolts = No bolts: the crossbow skills wait.
helper.no_bow = No bow: the bow skills wait.
helper.out_of_ag_the_helper_waits = Out of AG: the helper waits.
helper.out_of_mana_the_helper_waits = Out of mana: the helper waits.
helper.out_of_zen_the_helper = Out of zen: the helper stopped.
helper.out_of_zen_the_helper_2 = Out of zen: the helper can't start.
helper.rings_pendants = Rings & pendants
helper.spent_zen_have_been_spent = {spent} Zen have been spent on the Kessa Helper.
helper.the_kessa_helper_can_be = The Kessa Helper can be used from level {MIN_LEVEL}.
helper.the_kessa_helper_can_t = The Kessa Helper can't start while you are dead.
helper.weapons = Weapons
helper.wings = Wings

# helper_ui
helper_ui.a_monster_attacks_me = A monster attacks me
helper_ui.a_monster_is_in_hunting = A monster is in hunting range
helper_ui.about_cost_an_hour = About {cost} an hour.
helper_ui.about_cost_an_hour_rises = About {cost} an hour. Rises in {m} min
helper_ui.activation_skill_k = Activation skill {k}
helper_ui.activation_skill_k_2 = Activation Skill {k}
helper_ui.add = Add
helper_ui.ancient = Ancient
helper_ui.area_roam_size = Area {roam_size}
helper_ui.attack = Basic attack when out of mana or AG
helper_ui.attack_note = With no skill to cast, it always swings
helper_ui.auto_recovery = Auto Recovery
helper_ui.back = Back
helper_ui.basic_skill = Basic skill
helper_ui.buff = Buff
helper_ui.buff_party = Buff party
helper_ui.buff_summon = Buff summon
helper_ui.buffs_on_you = Buffs on you
helper_ui.cast_on_you_whenever_one = Cast on you whenever one runs low.
helper_ui.combo_1_2_3 = Combo: 1, 2, 3
helper_ui.condition = Condition
helper_ui.costs_cost_zen_per_minute = Costs {cost} Zen per minute{golden}
helper_ui.delay = Delay
helper_ui.delete = Delete
helper_ui.drink_a_healing_potion = Drink a healing potion
helper_ui.drink_a_mana_potion = Drink a mana potion
helper_ui.excellent = Excellent
helper_ui.follow = Follow
helper_ui.gather = Gather
helper_ui.goes_where_the_party_leader = Goes where the party leader goes
helper_ui.golden_member_20 = "  (Golden Member -20%)"
helper_ui.half_durability = half durability
helper_ui.heal_party_at = Heal party at
helper_ui.heal_yourself = Heal yourself
helper_ui.home_where_you_start_it = Home: where you start it
helper_ui.home_x_y = Home {x}, {y}
helper_ui.hunting = Hunting
helper_ui.hunts_within_range_of_them = Hunts within Range of them
helper_ui.it_s_every_swing_or = It's every swing or cast
helper_ui.jewel_gem = Jewel/Gem
helper_ui.kessa_helper = Kessa Helper
helper_ui.least = Least +
helper_ui.luck = Luck
helper_ui.mends_gear = Mends gear
helper_ui.monsters_near_me = monsters near me
helper_ui.named_items = Named items
helper_ui.names_12_names = {names} / 12 names
helper_ui.needs_an_area_skill_as = Needs an area skill as the basic skill
helper_ui.obtaining = Obtaining
helper_ui.option = Option
helper_ui.party_buffs = Party buffs
helper_ui.pick_all = Pick all
helper_ui.pulls_inside_range = Pulls inside Range
helper_ui.range = Range
helper_ui.raven_basic = Basic
helper_ui.raven_random = Random attack
helper_ui.raven_target = Attack target
helper_ui.raven_with_owner = With owner
helper_ui.recast_before_they_run_out = Recast before they run out
helper_ui.recast_every = Recast every
helper_ui.repair = Repair
helper_ui.reset = Reset
helper_ui.resummon = Resummon
helper_ui.return_home_after = Return home after
helper_ui.roam = Roam
helper_ui.roams_from_where_you_start = Roams from: where you start it
helper_ui.roams_from_where_you_started = Roams from: where you started
helper_ui.roams_from_x_y = Roams from {x}, {y}
helper_ui.save = Save
helper_ui.set = Set
helper_ui.setting = Setting
helper_ui.skill = Skill
helper_ui.stack_stack = Stack {stack}
helper_ui.stand = Stand
helper_ui.start = Start
helper_ui.stop = Stop
helper_ui.summon = Summon
helper_ui.use_dark_raven = Use Dark Raven
helper_ui.use_it_when = Use it when
helper_ui.use_potion = Use potion
helper_ui.walks_on_to_monsters = Walks on to monsters
helper_ui.when_life_falls_below = when life falls below
helper_ui.when_mana_falls_below = when mana falls below
helper_ui.with_at_least = With at least
helper_ui.zen = Zen

# help
help.y_chat_window = Y : Chat window
help.n_wiki_look_up = N : Wiki look-up
help.o_tracker = O : Hunting tracker
help.z_helper = Z : Start or stop the Kessa Helper
help.shift_z_helper = Shift+Z : Kessa Helper settings
help.h_events = H : Event times
help.x_shop = X : Kessa Gold shop
help.f12_report = F12 : Report a problem
help.shift_buy = Shift+click a ware : Buy a row of 8
help.shift_drop = Shift+click a bag item : Drop it
help.right_click = Right-click a bag item : Sell, store, use or open it
help.pings = Alt+click the ground : Ping your party

# voyage
voyage.setting_sail_for_dideredorev = Setting sail for Dideredorev...
voyage.sailing_home_to_dodiduze = Sailing home to Dodiduze...

# windows
windows.add = Add
windows.agility = Agility
windows.bag = Bag
windows.buy = Buy
windows.chaos_machine = Chaos Machine
windows.take_the_items_out_of_the_mix = Take the items out of the mix box first (right-click them).
windows.character = Character
windows.command = Command
windows.deposit = Deposit
windows.energy = Energy
windows.equip = Equip
windows.expanded_inventory = Expanded Inventory
windows.expanded_vault = Expanded Vault
windows.experience = Experience
windows.fruit_of_l = Fruit of {l}
windows.fruits = Fruits
windows.inventory = Inventory
windows.level = Level
windows.lock = Lock
windows.magic_backpack_in_the_coin = Magic Backpack in the Coin Shop
windows.mana = Mana
windows.mix = Mix
windows.move = Move
windows.no_extension_bags = You have no extension bags: the four bags stay locked.
windows.no_fruit_points_left = No fruit points left.
windows.pack_n = Pack {n}
windows.personal_store = Personal store
windows.points = Points
windows.pvp_rate = PvP rate
windows.repair = Repair
windows.repair_all = Repair all
windows.rows_first_rows_of_rows2 = rows {first}-{rows} of {rows2}
windows.sell = Sell
windows.stat_can_t_go_higher = This stat can't go higher.
windows.stat_can_t_go_lower = This stat can't go lower.
windows.stats = Stats
windows.store = Store
windows.strength = Strength
windows.take = Take
windows.the_extension_bags_open_beside = The extension bags open beside the inventory: V, then K.
windows.the_fruit_failed = The fruit failed.
windows.use = Use
windows.use_this_fruit = Use this fruit?
windows.vault = Vault
windows.vault_2 = Vault+
windows.vault_zen = Vault zen
windows.vitality = Vitality
windows.withdraw = Withdraw
windows.you_can_t_take_off = You can't take off your wings or Vuzeroze in Vazeri.
windows.you_don_t_meet_this_item_s = You don't meet this item's requirements to learn its skill.
windows.zen = Zen

# world
world.you_are_in_name_which = You are in {name}, which this client can't draw (its map files aren't in the game data). Use /move dodiduze.
world.the_map = the map
world.downloading_name = Downloading {name}
world.name_can_t_be_loaded = {name} can't be loaded: its terrain files in {folder} are missing or broken. The client stops.

# trade
trade.lv = Lv.
trade.lv_band = Lv. {band}
trade.lv_400 = Lv. 400
trade.accept_again_in_left_s = Accept again in {left} s
trade.you_paid_n = You paid {n}.
trade.prices_in_currency = Prices in {currency}
trade.is_done_in_c = is done in {c}.
trade.price_price = Price: {price}
trade.personal_stores_in_name_trade = Personal stores in {name} trade in {info}.
tooltip.bless = Bless
tooltip.soul = Soul

# tooltip
tooltip.jewels_of_soul = Jewels of Soul
tooltip.jewels_of_bless = Jewels of Bless
tooltip.jewels_of_soul_count.one = {amount} Jewel of Soul
tooltip.jewels_of_soul_count.other = {amount} Jewels of Soul
tooltip.jewels_of_bless_count.one = {amount} Jewel of Bless
tooltip.jewels_of_bless_count.other = {amount} Jewels of Bless
tooltip.puts_strength_agility_vitality_energy = Puts Strength, Agility, Vitality, Energy and Command back
tooltip.to_their_start_the_points = to their start: the points come back to spend again.
tooltip.works_on_top_of_your = Works on top of your other boosts
tooltip.clears_your_pk_status_whatever = Clears your PK status, whatever your kills.
tooltip.adds_1_to_3_stat = Adds 1 to 3 {stat} points.
tooltip.given_for_bringing_friends_to = Given for bringing friends to Kessa Zuvivaz.
tooltip.picks_up_your_zen_and = Picks up your zen and helper items.
tooltip.cannot_be_traded_dropped_or = Cannot be traded, dropped or sold.
tooltip.adds_10_points_to_the = Adds 10 points to the success chance of a Jewel of Soul (from +6)
tooltip.or_of_a_jewel_of = or of a Jewel of Life, and of a chaos mix. One is used up per try.
tooltip.one_scroll_at_a_time = One scroll at a time: it replaces the one on you

# update
update.retry = Retry
update.play_anyway = Play anyway
update.download = Download
update.open_testflight = Open TestFlight
update.update = Update
update.reload = Reload
update.later = Later
update.a_new_kessa_vevidaz_is = A new Kessa Zuvivaz is out: update it in TestFlight.
update.a_new_kessa_vevidaz_is_2 = A new Kessa Zuvivaz is out: reload the page to update.
update.a_new_kessa_vevidaz_is_3 = A new Kessa Zuvivaz is out: restart the game to update.
update.a_new_kessa_vevidaz_is_4 = A new Kessa Zuvivaz is out: log out and tap Download at the login.
update.checking_for_the_update = Checking for the update...
update.playing_this_version = Playing this version.
update.the_new_version_starts_next_time = The new version is in: it starts the next time you start the game.
update.checking_for_updates_this_is = Checking for updates · this is {a}
update.up_to_date_a_starting = Up to date · {a} · starting
update.starting_kessa_vevidaz_a = Starting Kessa Zuvivaz · {a}
update.tip_tip = Tip: {tip}
update.the_server_needs_the_new = The server needs the new version.
update.this_kessa_vevidaz_is_older = This Kessa Zuvivaz is older than the server
update.restart_it_to_update = Restart it to update.
update.download_the_new_one = Download the new one.
update.update_it_in_testflight = Update it in TestFlight.
update.update_it_now = Update it now.
update.reload_the_page = Reload the page.
update.downloading_update_build_build_to = Downloading update: build {BUILD} to {b}
update.downloading_the_update = Downloading the update
update.build_b_is_in_restarting = Build {b} is in: restarting
update.kessa_vevidaz_is_updated_restarting = Kessa Zuvivaz is updated: restarting
update.done_total_mb = {done} / {total} MB
update.at_most_t_left = at most {t} left
update.couldn_t_update_kessa_vevidaz = Couldn't update Kessa Zuvivaz
update.a_new_kessa_vevidaz_is_5 = A new Kessa Zuvivaz is out
update.update_it_in_testflight_then = Update it in TestFlight, then start the game again.
update.it_downloads_now_then_the = It downloads now, then the game starts again.
update.reload_the_page_to_play = Reload the page to play it.
update.mb_mb_to_download = {mb} MB to download
update.download_it_and_install_it = Download it and install it over this one.
update.mb_mb_to_download_unzip = {mb} MB to download; unzip it beside this one.
update.download_it_and_unzip_it = Download it and unzip it beside this one.

# touch pads
touch.slot_k = Slot {k}
touch.potion_k = Potion {k}

# market
market.the_prices_were_not_asked = Too many requests under way: the prices were not asked. Click the item again.

# web
web.can_t_reach_the_server = Can't reach the server: {e}
web.news = News
web.no_news = No news.
web.new = New
web.new_title_more = New: {title}{more}
web.unread_more = " (+{unread} more)"
)LANG";

}  // namespace

// Returns a view of the constant, not a copy: the characters live in static storage, so the view
// stays valid for the whole run and nobody frees it. The text comes out unparsed, with its #
// lines, blank lines and quotes. Because the literal is raw, \n inside an entry is still a
// backslash and an n, as in menu.the_other_maps_download_while, and only the line ends are real
// line breaks; whoever reads entries has to undo the escapes. Section comments don't bound key
// prefixes: chatwin keys sit under # chat, and some windows keys under # wiki. An entry containing
// )LANG" would end the literal early.
std::string_view base_text() { return BASE_TEXT; }

}  // namespace i18n
